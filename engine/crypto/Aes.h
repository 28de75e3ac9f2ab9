#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Key and initialisation vector of AES-256-CBC.
struct AesKey {
  std::array<uint8_t, 32> key{};
  std::array<uint8_t, 16> iv{};
};

// How a pass phrase becomes a key and an IV: OpenSSL's EVP_BytesToKey with the given digest, salt and
// rounds. The default (MD5, no salt, one round) is the classic pass-phrase derivation that other
// implementations of the same protocol reproduce byte for byte.
struct KeyDerivation {
  enum class Digest { Md5, Sha256 };
  Digest digest = Digest::Md5;
  std::optional<std::array<uint8_t, 8>> salt;
  int rounds = 1;
};
AesKey derive_aes_key(std::string_view pass_phrase, const KeyDerivation& derivation = {});

// Raw key and IV, 32 and 16 bytes; anything else answers nothing.
std::optional<AesKey> aes_key_from_bytes(std::string_view key, std::string_view iv);

enum class AesPadding { Pkcs7, None };

// AES-256-CBC over raw bytes. With AesPadding::None the input must be a whole number of 16-byte blocks.
// Failures (wrong length, bad padding on decryption) answer nothing.
std::optional<std::string> aes256cbc_encrypt(std::string_view plain, const AesKey& key,
                                             AesPadding padding = AesPadding::Pkcs7);
std::optional<std::string> aes256cbc_decrypt(std::string_view cipher, const AesKey& key,
                                             AesPadding padding = AesPadding::Pkcs7);

// Enciphers text under a pass phrase (PKCS#7 padding) and answers the cipher text in Base64.
std::string encipher_text(std::string_view text, std::string_view pass_phrase,
                          const KeyDerivation& derivation = {});
// The reverse, for tests and tools: nothing when the text is not Base64 or does not decipher.
std::optional<std::string> decipher_text(std::string_view base64, std::string_view pass_phrase,
                                         const KeyDerivation& derivation = {});

}  // namespace engine
