/*
 * Encrypts and decrypts with AES-256-CBC through OpenSSL's EVP interface. Both directions share
 * one function that differs only in a flag, takes the whole input at once and answers nothing when
 * a cipher step fails. Keys come from a pass phrase or from raw bytes of exact length. The text
 * functions chain derivation, cipher and Base64: enciphering ends with the encoding, deciphering
 * begins by undoing it.
 */
#include "engine/crypto/Aes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "engine/crypto/Base64.h"

namespace engine {
namespace {

// Lets each early return in run_cipher release the context.
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<std::string> run_cipher(std::string_view in, const AesKey& key, AesPadding padding,
                                      bool encrypt) {
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.key.data(), key.iv.data(),
                        encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // Padding is set on a context that already has its cipher, so this follows the initialisation.
  EVP_CIPHER_CTX_set_padding(ctx.get(), padding == AesPadding::Pkcs7 ? 1 : 0);
  // PKCS#7 adds 1 to 16 bytes, so one spare block is enough: 5 bytes become 16, and 16 become 32.
  std::string out(in.size() + 16, '\0');
  int written = 0;
  int tail = 0;
  auto* out_bytes = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), out_bytes, &written, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1)
    return std::nullopt;
  // The last block is held back until here and goes behind what is already written: 5 padded bytes
  // give written 0 and tail 16. A partial block or bad padding shows up at this call.
  if (EVP_CipherFinal_ex(ctx.get(), out_bytes + written, &tail) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

}  // namespace

AesKey derive_aes_key(std::string_view pass_phrase, const KeyDerivation& derivation) {
  AesKey out;
  const EVP_MD* md = derivation.digest == KeyDerivation::Digest::Md5 ? EVP_md5() : EVP_sha256();
  // One call fills both key and IV, so the deciphering side needs only the same phrase, digest,
  // salt and rounds. Rounds below 1 count as 1.
  EVP_BytesToKey(EVP_aes_256_cbc(), md, derivation.salt ? derivation.salt->data() : nullptr,
                 reinterpret_cast<const unsigned char*>(pass_phrase.data()),
                 static_cast<int>(pass_phrase.size()), derivation.rounds < 1 ? 1 : derivation.rounds,
                 out.key.data(), out.iv.data());
  return out;
}

std::optional<AesKey> aes_key_from_bytes(std::string_view key, std::string_view iv) {
  AesKey out;
  // A short key is refused here, not filled up with the zeros that AesKey starts with.
  if (key.size() != out.key.size() || iv.size() != out.iv.size()) return std::nullopt;
  std::copy(key.begin(), key.end(), out.key.begin());
  std::copy(iv.begin(), iv.end(), out.iv.begin());
  return out;
}

std::optional<std::string> aes256cbc_encrypt(std::string_view plain, const AesKey& key, AesPadding padding) {
  return run_cipher(plain, key, padding, true);
}

std::optional<std::string> aes256cbc_decrypt(std::string_view cipher, const AesKey& key, AesPadding padding) {
  return run_cipher(cipher, key, padding, false);
}

std::string encipher_text(std::string_view text, std::string_view pass_phrase,
                          const KeyDerivation& derivation) {
  // With PKCS#7 padding encryption cannot fail on any input.
  return base64_encode(aes256cbc_encrypt(text, derive_aes_key(pass_phrase, derivation)).value_or(""));
}

std::optional<std::string> decipher_text(std::string_view base64, std::string_view pass_phrase,
                                         const KeyDerivation& derivation) {
  // Text that is not Base64 is turned away before a key is derived.
  auto cipher = base64_decode(base64);
  if (!cipher) return std::nullopt;
  return aes256cbc_decrypt(*cipher, derive_aes_key(pass_phrase, derivation));
}

}  // namespace engine
