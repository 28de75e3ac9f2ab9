#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "engine/Log.h"
#include "engine/net/Http.h"
#include "support/StandinServer.h"
#include "support/TestPaths.h"

namespace {

// A self-signed certificate for 127.0.0.1, as a server nobody vouches for would present.
bool write_self_signed(const std::filesystem::path& cert_file, const std::filesystem::path& key_file) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  // Later steps depend on ok, while the frees at the end run in every case; OpenSSL's free
  // functions accept null.
  bool ok = key && cert;
  if (ok) {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until a day from now, so that the dates cannot be the reason for the
    // refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, and the certificate is signed with its own key: that
    // makes it self-signed.
    X509_set_issuer_name(cert, name);
    // The alternative name matches the address the test asks for, so a host mismatch cannot be the
    // reason either.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
    // Signing comes last because the signature covers the extension and all fields set before.
    // X509_add_ext stores a copy, so san is still ours to free.
    ok = san && X509_add_ext(cert, san, -1) == 1 && X509_sign(cert, key, EVP_sha256()) > 0;
    X509_EXTENSION_free(san);
  }
  if (ok) {
    std::FILE* c = std::fopen(cert_file.c_str(), "w");
    std::FILE* k = std::fopen(key_file.c_str(), "w");
    ok = c && k && PEM_write_X509(c, cert) == 1 &&
         PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (c) std::fclose(c);
    if (k) std::fclose(k);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

}  // namespace

TEST(HttpTls, AServerWhoseCertificateNobodyVouchesForIsRefused) {
  testing_support::TempDir dir;
  const auto cert = dir.path() / "cert.pem";
  const auto key = dir.path() / "key.pem";
  ASSERT_TRUE(write_self_signed(cert, key));
  testing_support::StandinServer server(testing_support::fixtures_dir() / "standin",
                                        {"--tls-cert", cert.string(), "--tls-key", key.string()});
  engine::Log log;
  log.setMuted(true);
  engine::Http http(engine::make_curl_transport(), log);
  std::optional<engine::HttpResponse> got;
  http.get("https://127.0.0.1:" + std::to_string(server.port()) + "/c/zelmor_rc.php",
           [&](const engine::HttpResponse& r) { got = r; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!got && std::chrono::steady_clock::now() < deadline) {
    http.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->isError);
  EXPECT_TRUE(got->body.empty());
  EXPECT_NE(got->errorText.find("certificate"), std::string::npos) << got->errorText;
  // The handshake failed before any request reached the server.
  EXPECT_TRUE(server.requests().empty());
}
