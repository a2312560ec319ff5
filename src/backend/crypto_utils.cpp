/*
 * Implements the crypto helpers: SHA-256 hex digests and HMAC-SHA256 through Qt, URL-safe Base64,
 * and AES-256-CBC through libcrypto loaded at run time. Both AES directions share runCipher. It
 * checks the key and IV sizes, takes the function table from LibCrypto's single lazily built
 * instance, and runs one EVP init, update and final pass. A failed load is remembered, so every
 * later cipher call throws the same error without trying again.
 */
#include "crypto_utils.h"

#include <openssl/evp.h>

#include <QCryptographicHash>
#include <QLibrary>
#include <QMessageAuthenticationCode>
#include <memory>
#include <stdexcept>

namespace quendra::crypto {

namespace {

// libcrypto is opened at the first encryption rather than linked: loading it
// costs a start milliseconds and megabytes, and the first frame encrypts
// nothing. Qt opens the same library for TLS.
class LibCrypto {
public:
    // Each pointer is typed from the EVP declaration it is resolved to, so the headers supply the
    // signatures while nothing links against the library.
    decltype(&EVP_CIPHER_CTX_new) newContext = nullptr;
    decltype(&EVP_CIPHER_CTX_free) freeContext = nullptr;
    decltype(&EVP_aes_256_cbc) aes256Cbc = nullptr;
    decltype(&EVP_CipherInit_ex) init = nullptr;
    decltype(&EVP_CipherUpdate) update = nullptr;
    decltype(&EVP_CipherFinal_ex) finish = nullptr;

    // Throws std::runtime_error when the library or one of its functions is missing.
    static const LibCrypto& get() {
        // Built once, on the first call, and thread-safely as a function-local static; a stored
        // error makes every call throw with the same message.
        static const LibCrypto loaded;
        if (!loaded.error_.empty()) throw std::runtime_error(loaded.error_);
        return loaded;
    }

private:
    LibCrypto() {
        // Asks for the library of the major version the headers came from, so the resolved
        // functions match the declarations used to call them.
        QLibrary library(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
        if (!library.load()) {
            error_ = "AES-256-CBC needs libcrypto: " + library.errorString().toStdString();
            return;
        }
        // Casts each address to the member's own pointer type. Only the first missing name is
        // recorded, and later names are still resolved, possibly to null; get() throws before any
        // pointer is used.
        const auto resolve = [&library, this](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
            if (!function && error_.empty()) error_ = std::string("libcrypto lacks ") + name;
        };
        resolve(newContext, "EVP_CIPHER_CTX_new");
        resolve(freeContext, "EVP_CIPHER_CTX_free");
        resolve(aes256Cbc, "EVP_aes_256_cbc");
        resolve(init, "EVP_CipherInit_ex");
        resolve(update, "EVP_CipherUpdate");
        resolve(finish, "EVP_CipherFinal_ex");
        // Stays loaded for the run (QLibrary does not unload on destruction).
    }

    std::string error_;
};

QByteArray runCipher(bool encrypt, const QByteArray& key, const QByteArray& iv,
                     const QByteArray& input) {
    // Checked before the library is loaded, so a wrong size is an invalid_argument even where
    // libcrypto is absent.
    if (key.size() != 32 || iv.size() != 16) {
        throw std::invalid_argument("AES-256-CBC needs a 32-byte key and a 16-byte IV");
    }
    const LibCrypto& evp = LibCrypto::get();
    // The deleter is the resolved free function, so the context is released on every exit,
    // including the throws below.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(evp.freeContext)> context(evp.newContext(),
                                                                             evp.freeContext);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.constData());
    if (!context || evp.init(context.get(), evp.aes256Cbc(), nullptr, keyBytes, ivBytes,
                             encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("cannot set up AES-256-CBC");
    }
    // PKCS#7 adds at most one 16-byte block, so input plus 16 always fits; e.g. 20 plaintext bytes
    // become 32. Decryption output is never longer than its input.
    QByteArray output(input.size() + 16, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int tail = 0;
    if (evp.update(context.get(), out, &written,
                   reinterpret_cast<const unsigned char*>(input.constData()),
                   int(input.size())) != 1 ||
        evp.finish(context.get(), out + written, &tail) != 1) {
        throw std::runtime_error(encrypt ? "AES-256-CBC encryption failed"
                                         : "AES-256-CBC decryption failed (bad padding)");
    }
    // Keeps only the bytes produced; e.g. encrypting 16 bytes gives 16 from update and a full
    // padding block of 16 from final, 32 in all.
    output.resize(written + tail);
    return output;
}

}  // namespace

QString sha256Hex(const QByteArray& data) {
    // toHex yields lower-case ASCII, so Latin-1 decoding is exact: 32 digest bytes become 64
    // characters.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

QByteArray hmacSha256(const QByteArray& key, const QByteArray& message) {
    // Qt takes the message before the key; the result is the raw 32-byte MAC, not hex.
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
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
    // Uses '-' and '_' in place of '+' and '/'.
    return data.toBase64(QByteArray::Base64UrlEncoding);
}

}  // namespace quendra::crypto
