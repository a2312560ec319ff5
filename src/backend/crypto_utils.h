// The primitives of the request envelope and the cache keys: SHA-256 and
// HMAC are Qt's, AES-256-CBC is OpenSSL's EVP.
#pragma once

#include <QByteArray>
#include <QString>

namespace quendra::crypto {

// SHA-256 of data as 64 lower-case hexadecimal characters.
QString sha256Hex(const QByteArray& data);
QByteArray hmacSha256(const QByteArray& key, const QByteArray& message);
// AES-256-CBC with PKCS#7 padding; key is 32 bytes, iv 16 bytes.
QByteArray aes256CbcEncrypt(const QByteArray& key, const QByteArray& iv,
                            const QByteArray& plaintext);
// Throws std::runtime_error when the padding or length is wrong.
QByteArray aes256CbcDecrypt(const QByteArray& key, const QByteArray& iv,
                            const QByteArray& ciphertext);
// Base64 with the URL-safe alphabet, keeping the "=" padding.
QByteArray base64Url(const QByteArray& data);

}  // namespace quendra::crypto
