// The strict server-side check of a signed request: token, client code,
// request time freshness, "req_id" and the "req-key" body digest.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace sample {

using Json = nlohmann::ordered_json;

struct EnvelopeSettings {
    std::string apiToken;
    std::string clientCode;
    char keyFiller = '0';
    long long maxSkewMs = 5 * 60 * 1000;
};

struct SignedRequest {
    std::string authorization;
    std::string contentType;
    std::string reqKey;
    std::string body;
};

// The parsed body when every check passes; otherwise the reason it failed.
struct EnvelopeResult {
    std::optional<Json> body;
    std::string error;
};

// The forms the back-end accepts: a token of 40 lower-case hexadecimal
// characters, a client code of 7 characters (digits and one capital letter).
bool isApiTokenForm(const std::string& token);
bool isClientCodeForm(const std::string& code);

EnvelopeResult checkEnvelope(const SignedRequest& request, const EnvelopeSettings& settings,
                             long long nowMs);

// Helpers shared with the request maker of the tests and the benchmark.
std::string signingKey(long long requestTime, char filler);
std::string base64UrlEncode(const std::string& bytes);
std::optional<std::string> base64UrlDecode(const std::string& text);
std::string hmacSha256(const std::string& key, const std::string& message);
std::optional<std::string> aesDecrypt(const std::string& key, const std::string& iv,
                                      const std::string& ciphertext);

}  // namespace sample
