#include "crypto_utils.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>
#include <stdexcept>

namespace quendra::crypto {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray runCipher(bool encrypt, const QByteArray& key, const QByteArray& iv,
                     const QByteArray& input) {
    if (key.size() != 32 || iv.size() != 16) {
        throw std::invalid_argument("AES-256-CBC needs a 32-byte key and a 16-byte IV");
    }
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.constData());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, keyBytes, ivBytes,
                                      encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("cannot set up AES-256-CBC");
    }
    QByteArray output(input.size() + 16, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char*>(input.constData()),
                         int(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &tail) != 1) {
        throw std::runtime_error(encrypt ? "AES-256-CBC encryption failed"
                                         : "AES-256-CBC decryption failed (bad padding)");
    }
    output.resize(written + tail);
    return output;
}

}  // namespace

QString sha256Hex(const QByteArray& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.constData(), std::size_t(data.size()), digest, &length, EVP_sha256(), nullptr);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

QByteArray hmacSha256(const QByteArray& key, const QByteArray& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.constData(), int(key.size()),
         reinterpret_cast<const unsigned char*>(message.constData()), std::size_t(message.size()),
         digest, &length);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

QByteArray aes256CbcEncrypt(const QByteArray& key, const QByteArray& iv,
                            const QByteArray& plaintext) {
    return runCipher(true, key, iv, plaintext);
}

QByteArray aes256CbcDecrypt(const QByteArray& key, const QByteArray& iv,
                            const QByteArray& ciphertext) {
    return runCipher(false, key, iv, ciphertext);
}

QByteArray base64Url(const QByteArray& data) {
    return data.toBase64(QByteArray::Base64UrlEncoding);
}

}  // namespace quendra::crypto
