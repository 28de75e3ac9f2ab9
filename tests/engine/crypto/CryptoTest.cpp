/*
 * Checks base64 and AES-256-CBC against known vectors, then the text functions that combine them.
 * Enciphering derives key and IV from a pass phrase, pads and encrypts the text and encodes the
 * result; deciphering goes the other way. Input that cannot be decoded or decrypted answers with
 * an empty optional, so the tests compare against nullopt and expect no exception. Two small
 * helpers turn hex into bytes and back to keep the vectors readable.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"

namespace {

// Takes two digits at a time, so "603d" gives the bytes 0x60 and 0x3d. An odd last digit is
// dropped.
std::string from_hex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

std::string to_hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Unsigned, because a byte such as 0xfb could be negative as a plain char and index outside the
  // digits. Here it gives 15 and 11, "fb".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace

TEST(Base64, Rfc4648VectorsRoundTrip) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(engine::base64_encode(plain), encoded);
    EXPECT_EQ(engine::base64_decode(encoded), std::optional<std::string>(plain)) << encoded;
  }
}

TEST(Base64, UsesTheStandardAlphabetOnOneLineForAllBytes) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  // 512 bytes encode to 684 characters, long enough for an encoder that wraps its lines to show a
  // newline.
  const std::string text = engine::base64_encode(all + all);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(engine::base64_decode(text), all + all);
  // The bits of fb ff split into 62, 63 and 60, which are '+', '/' and '8', with one '=' to fill
  // the group.
  EXPECT_EQ(engine::base64_encode("\xfb\xff"), "+/8=");
}

TEST(Base64, RefusesMalformedText) {
  // Covers missing padding, a newline, the URL alphabet, text after the padding and stray bits. In
  // "Zh==" the 'h' is 33, whose low four bits are not zero, while the 'g' of "Zg==" is 32.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm-v", "Zg==Zg==", "Zh==", "Zm9=", "=Zm9"}) {
    EXPECT_EQ(engine::base64_decode(bad), std::nullopt) << bad;
  }
}

TEST(Aes256Cbc, NistSp80038aVector) {
  const auto key =
      engine::aes_key_from_bytes(from_hex("603e01f07fb708a8cd9928c3910cfcdb4f14896a908d0f7920f142acd9071d5f"),
                                 from_hex("000102030405060708090a0b0c0d0e0f"));
  ASSERT_TRUE(key);
  const std::string plain = from_hex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string cipher =
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
  // The input is 64 bytes, exactly four blocks, so it can go through without padding and keeps its
  // length.
  auto out = engine::aes256cbc_encrypt(plain, *key, engine::AesPadding::None);
  ASSERT_TRUE(out);
  EXPECT_EQ(to_hex(*out), cipher);
  EXPECT_EQ(engine::aes256cbc_decrypt(from_hex(cipher), *key, engine::AesPadding::None), plain);
  // Without padding only whole blocks can be enciphered.
  EXPECT_EQ(engine::aes256cbc_encrypt("abc", *key, engine::AesPadding::None), std::nullopt);
}

TEST(Aes256Cbc, PaddingFillsTheLastBlockAndIsChecked) {
  const auto key = engine::derive_aes_key("secret");
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u}) {
    const std::string plain(n, 'x');
    auto cipher = engine::aes256cbc_encrypt(plain, key);
    ASSERT_TRUE(cipher);
    // Padding always adds at least one byte: 15 bytes become 16, but 16 become 32. Even empty text
    // gives one block.
    EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16);
    EXPECT_EQ(engine::aes256cbc_decrypt(*cipher, key), plain);
  }
  EXPECT_EQ(engine::aes256cbc_decrypt("short", key), std::nullopt);
  EXPECT_EQ(engine::aes_key_from_bytes("too short", std::string(16, 'i')), std::nullopt);
}

TEST(Aes256Cbc, PassPhraseDerivation) {
  // EVP_BytesToKey with MD5, no salt and one round: key = D1 || D2, IV = D3 with D1 = MD5(pass) and
  // Dn = MD5(Dn-1 || pass).
  const auto md5 = engine::derive_aes_key("secret");
  // Only the first half of the key is compared, because D1, the plain MD5 of the pass phrase,
  // fills just 16 of its 32 bytes.
  EXPECT_EQ(to_hex({reinterpret_cast<const char*>(md5.key.data()), 16}), "5ebe2294ecd0e0f08eab7690d2a6ee69");
  // With SHA-256 one digest fills the key: SHA-256("secret").
  engine::KeyDerivation sha;
  sha.digest = engine::KeyDerivation::Digest::Sha256;
  const auto k = engine::derive_aes_key("secret", sha);
  EXPECT_EQ(to_hex({reinterpret_cast<const char*>(k.key.data()), 32}),
            "2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b");
  engine::KeyDerivation salted;
  salted.salt = std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_NE(engine::derive_aes_key("secret", salted).key, md5.key);
}

TEST(Aes256Cbc, EnciphersTextUnderAPassPhraseAsBase64) {
  // The values `openssl enc -aes-256-cbc -md md5 -nosalt -a -k PASS` gives for the same input.
  EXPECT_EQ(engine::encipher_text("hello", "secret"), "+CQQXWyt93drEwzYD9/qvw==");
  const std::string id = "00000000-0000-0000-0000-000000000000";
  const std::string sku = id + "com.zelmor.verdigo";
  // The id is both the pass phrase and the start of the text. The 54 bytes are padded to 64, which
  // makes 88 base64 characters.
  EXPECT_EQ(engine::encipher_text(sku, id),
            "R/VZBnPg1J0133bo82uMYpezWpWm5rTMkoWNyKw2UagPImTKkGIcwOQxLmJNSueF0k7I3lF6Eb/EDWALkF6+eg==");
  EXPECT_EQ(engine::decipher_text(engine::encipher_text(sku, id), id), sku);
  EXPECT_EQ(engine::decipher_text("+CQQXWyt93drEwzYD9/qvw==", "wrong pass"), std::nullopt);
  EXPECT_EQ(engine::decipher_text("not base64!", "secret"), std::nullopt);
}
