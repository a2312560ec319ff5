/*
 * Checks a signed JSON request in a fixed order and returns the parsed body or the reason for the
 * first failure. The order is the Authorization token's form, then its value; the content type;
 * the body's shape; the client code's form, then its value; the request time window; req_id; and
 * req-key. req_id must be an AES-256-CBC encryption of the request time, and req-key must be
 * URL-safe Base64 of the HMAC-SHA256 of the raw body. Both cryptographic checks use a key derived
 * from requested_at alone by signingKey, and the key's last 16 bytes serve as the IV. OpenSSL
 * supplies Base64, HMAC, AES and the byte comparison.
 */
#include "envelope.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

namespace sample {

// Left-pads the decimal time with filler to 32 characters, or keeps its last 32 digits; a 13-digit
// time gets 19 filler characters in front.
std::string signingKey(long long requestTime, char filler) {
    const std::string decimal = std::to_string(requestTime);
    if (decimal.size() >= 32) return decimal.substr(decimal.size() - 32);
    return std::string(32 - decimal.size(), filler) + decimal;
}

std::string base64UrlEncode(const std::string& bytes) {
    // Four characters per three bytes, rounded up, plus one byte for the NUL that EVP_EncodeBlock
    // writes. The returned count excludes the NUL, and '=' padding is kept, so a 32-byte HMAC
    // encodes to 44 characters.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(std::size_t(n));
    for (char& c : out) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    return out;
}

std::optional<std::string> base64UrlDecode(const std::string& text) {
    // The length must be a multiple of four, so padding is required, and characters of the
    // standard alphabet are refused.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string standard = text;
    for (char& c : standard) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (c == '+' || c == '/')
            return std::nullopt;  // not the URL-safe alphabet
    }
    std::string out(standard.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(standard.data()),
                                  int(standard.size()));
    // EVP_DecodeBlock counts padded positions as output bytes, so the padding characters counted
    // below are subtracted from its result.
    if (n < 0) return std::nullopt;
    std::size_t padding = 0;
    if (standard.back() == '=') ++padding;
    if (standard.size() > 1 && standard[standard.size() - 2] == '=') ++padding;
    out.resize(std::size_t(n) - padding);
    return out;
}

std::string hmacSha256(const std::string& key, const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), int(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    // The raw 32-byte SHA-256 digest, not hex.
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::optional<std::string> aesDecrypt(const std::string& key, const std::string& iv,
                                      const std::string& ciphertext) {
    // AES-256 needs a 32-byte key and a 16-byte IV.
    if (key.size() != 32 || iv.size() != 16) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    // One block of headroom for the output. EVP_DecryptFinal_ex checks PKCS#7 padding, so a wrong
    // key or altered ciphertext usually fails there.
    std::string out(ciphertext.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
        EVP_DecryptUpdate(context.get(), o, &written,
                          reinterpret_cast<const unsigned char*>(ciphertext.data()),
                          int(ciphertext.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), o + written, &tail) != 1) {
        return std::nullopt;
    }
    out.resize(std::size_t(written + tail));
    return out;
}

namespace {

bool sameBytes(const std::string& a, const std::string& b) {
    // Unequal lengths are rejected first; equal lengths are compared with CRYPTO_memcmp.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

EnvelopeResult failure(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

}  // namespace

// Exactly 40 characters, each 0 to 9 or lower-case a to f.
bool isApiTokenForm(const std::string& token) {
    constexpr std::size_t kTokenLength = 40;
    if (token.size() != kTokenLength) return false;
    for (const char c : token) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Exactly 7 characters of digits plus exactly one capital letter, in any position.
bool isClientCodeForm(const std::string& code) {
    constexpr std::size_t kCodeLength = 7;
    if (code.size() != kCodeLength) return false;
    int letters = 0;
    for (const char c : code) {
        if (c >= 'A' && c <= 'Z') {
            ++letters;
        } else if (!(c >= '0' && c <= '9')) {
            return false;
        }
    }
    return letters == 1;
}

EnvelopeResult checkEnvelope(const SignedRequest& request, const EnvelopeSettings& settings,
                             long long nowMs) {
    const std::string scheme = "Token ";
    // The form is checked before the value, so a malformed header gets the form message.
    if (request.authorization.rfind(scheme, 0) != 0 ||
        !isApiTokenForm(request.authorization.substr(scheme.size()))) {
        return failure("the Authorization token is not 40 lower-case hexadecimal characters");
    }
    if (!sameBytes(request.authorization, scheme + settings.apiToken)) {
        return failure("the Authorization token is missing or wrong");
    }
    // A prefix match, so parameters such as "; charset=utf-8" are accepted.
    if (request.contentType.rfind("application/json", 0) != 0) {
        return failure("the Content-Type must be application/json");
    }
    Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        return failure("the request body is not a JSON object");
    }
    const auto info = body.find("req_info");
    if (info == body.end() || !info->is_object()) return failure("the body has no req_info");
    const auto code = info->find("client_code");
    if (code == info->end() || !code->is_string() || !isClientCodeForm(code->get<std::string>())) {
        return failure("req_info.client_code is not 7 characters of digits and one capital letter");
    }
    if (*code != settings.clientCode) {
        return failure("req_info.client_code is missing or unknown");
    }
    const auto at = info->find("requested_at");
    if (at == info->end() || !at->is_number_integer()) {
        return failure("req_info.requested_at is missing or not an integer");
    }
    const long long requestedAt = at->get<long long>();
    // Accepts a positive requestedAt from nowMs - maxSkewMs to nowMs + maxSkewMs inclusive; with a
    // skew of 300000 the window spans ten minutes around now.
    if (requestedAt <= 0 || requestedAt > nowMs + settings.maxSkewMs ||
        nowMs - requestedAt > settings.maxSkewMs) {
        return failure("req_info.requested_at is outside the accepted time window");
    }
    const std::string key = signingKey(requestedAt, settings.keyFiller);
    const auto id = info->find("req_id");
    if (id == info->end() || !id->is_string()) return failure("req_info.req_id is missing");
    const auto cipher = base64UrlDecode(id->get<std::string>());
    // The plaintext must equal the decimal text of requested_at exactly; any other text, even the
    // same number, fails.
    const auto plain = cipher ? aesDecrypt(key, key.substr(16), *cipher) : std::nullopt;
    if (!plain || *plain != std::to_string(requestedAt)) {
        return failure("req_info.req_id does not match requested_at");
    }
    // The HMAC covers the body's raw bytes as received, not re-serialised JSON, so the signer must
    // sign exactly the bytes it sends.
    if (!sameBytes(request.reqKey, base64UrlEncode(hmacSha256(key, request.body)))) {
        return failure("the req-key header does not match the body");
    }
    return {std::move(body), {}};
}

}  // namespace sample
