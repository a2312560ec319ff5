// quendra-sample-backend: a local stand-in for the card back-end. It checks
// every signed request strictly, answers search and card detail from the
// sample catalogue, serves card faces and the my-card documents, and can
// inject faults for tests.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "catalog.h"
#include "deployment_defaults.h"
#include "envelope.h"
#include "my_card_documents.h"

namespace {

using sample::Json;

// Used as the default of --port and printed in the usage text; a --port of 0 asks the system for a
// free port instead.
constexpr int kDefaultPort = 18180;
constexpr int kHangMs = 15000;  // past the client's 10-second time-out
// Upper bound of the delay-MS fault: delay-90000 sleeps 60000 ms, and delay-250 sleeps 250 ms.
constexpr int kMaxDelayMs = 60000;
// Nesting depth of the deep fault; each level adds six bytes ({"a": and its closing brace), so the
// body is about 600,000 bytes.
constexpr int kDeepLevels = 100000;
// alterAnswer repeats its text until the byte size reaches this many MiB, that is 1 << 20 bytes
// per MiB.
constexpr int kHugeTextMiB = 1;
// 2^62, which fits a signed 64-bit integer and is written as a JSON integer.
constexpr long long kHugeAmount = 1LL << 62;
// An endless body stops here all the same, should its client never go away.
constexpr std::size_t kEndlessLimitBytes = std::size_t(16) << 30;
// Pause before each single byte of the trickle fault: a 10,000-byte picture takes about 2,000
// seconds.
constexpr int kTrickleByteMs = 200;
// Zero bytes appended by the oversized fault: 8 MiB.
constexpr std::size_t kOversizedPadding = 8 * 1024 * 1024;

// Installed, the data sit in the prefix's data folder; in a build folder the
// program reads them from the source tree.
std::string defaultDataDir() {
    // The error_code overloads report failure instead of throwing, so a missing /proc or folder
    // falls through to the source-tree path.
    std::error_code error;
    // On Linux this link names the running executable; the installed data folder is found relative
    // to it.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto installed = self.parent_path() / QUENDRA_SAMPLE_INSTALLED_DATA_DIR;
        // The catalogue file is the marker: a folder without cards.json is not taken as the data
        // folder.
        if (std::filesystem::is_regular_file(installed / "cards.json", error)) {
            return installed.lexically_normal().string();
        }
    }
    // The compile-time source-tree folder, used in a build folder or when the link cannot be read.
    return QUENDRA_SAMPLE_DATA_DIR;
}

// Set by the SIGINT and SIGTERM handlers; every sleep and streaming provider polls it, so long
// answers end when the server shuts down.
std::atomic<bool> stopping{false};
// Read by the signal handlers to stop the listen loop; it is set only after the port is bound.
httplib::Server* runningServer = nullptr;

struct Options {
    std::string host = "127.0.0.1";
    int port = kDefaultPort;
    std::string tlsCert;
    std::string tlsKey;
    std::string dataDir = defaultDataDir();
    std::string fault;
    // Zero makes the my-cards handler call localYear on every request instead of a fixed year.
    int currentYear = 0;  // 0: the year of the local date
    // Defaults come from build-time macros; only the first character of the filler macro is used,
    // and the skew is five minutes in milliseconds.
    sample::EnvelopeSettings envelope{QUENDRA_DEFAULT_API_TOKEN, QUENDRA_DEFAULT_CLIENT_CODE,
                                      QUENDRA_DEFAULT_KEY_FILLER[0], 5 * 60 * 1000};
};

// The default data folder is worked out again here, so the text shows the folder the program would
// use.
void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: quendra-sample-backend [options]\n"
                 "  --host ADDRESS        address to listen on (default 127.0.0.1)\n"
                 "  --port N              port (default %d; 0 picks a free one and prints it)\n"
                 "  --tls-cert FILE       serve https with this PEM certificate (needs --tls-key)\n"
                 "  --tls-key FILE        PEM private key of --tls-cert\n"
                 "  --data-dir DIR        catalogue data (default %s)\n"
                 "  --api-token TEXT      expected Authorization token\n"
                 "  --client-code TEXT    expected req_info.client_code\n"
                 "  --key-filler C        filler character of the signing key\n"
                 "  --max-skew-seconds N  accepted age of a request time (default 300)\n"
                 "  --fault KIND          inject KIND into every answer (see below)\n"
                 "  --current-year N      serve the my-card documents' current-year months as\n"
                 "                        months of year N (default: this year, or last\n"
                 "                        year before August)\n"
                 "Faults, also chosen per request with the path prefix /fault/KIND:\n"
                 "  delay-MS, hang, status500, non-json, array, drop, bad-shape,\n"
                 "  error-200 (an error object with status 200), deep (nested %d levels),\n"
                 "  endless (a body that never ends), huge-text (the first card's name and\n"
                 "  summary, or a document's first texts, of %d MiB), huge-amounts (every\n"
                 "  approval of a document 2^62 won)\n"
                 "Faults of the card pictures only:\n"
                 "  trickle (one byte at a time), redirect-loop, oversized (padded by 8 MB)\n"
                 "GET /served?path=PATH tells how many requests for PATH were received (count)\n"
                 "and answered (answered).\n",
                 kDefaultPort, defaultDataDir().c_str(), kDeepLevels, kHugeTextMiB);
}

// Returns true or throws: the value lambda, std::stoi and std::stoll throw on missing or
// unreadable values, and main catches them all as std::exception.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop index past the value it returns, so "--port" as the last argument
        // throws instead of reading past argv.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            std::exit(0);
        } else if (arg == "--host") {
            options.host = value();
        } else if (arg == "--port") {
            options.port = std::stoi(value());
        } else if (arg == "--tls-cert") {
            options.tlsCert = value();
        } else if (arg == "--tls-key") {
            options.tlsKey = value();
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--api-token") {
            options.envelope.apiToken = value();
        } else if (arg == "--client-code") {
            options.envelope.clientCode = value();
        } else if (arg == "--key-filler") {
            const std::string filler = value();
            // Exactly one character: "--key-filler 00" and "--key-filler ''" are both refused.
            if (filler.size() != 1) throw std::invalid_argument("--key-filler takes one character");
            options.envelope.keyFiller = filler[0];
        } else if (arg == "--max-skew-seconds") {
            // Seconds to milliseconds: 300 becomes 300000.
            options.envelope.maxSkewMs = std::stoll(value()) * 1000;
        } else if (arg == "--fault") {
            options.fault = value();
        } else if (arg == "--current-year") {
            options.currentYear = std::stoi(value());
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    // Checked after the loop, so a built-in default and a value given on the command line are held
    // to the same form.
    if (!sample::isApiTokenForm(options.envelope.apiToken)) {
        throw std::invalid_argument("the API token must be 40 lower-case hexadecimal characters");
    }
    if (!sample::isClientCodeForm(options.envelope.clientCode)) {
        throw std::invalid_argument(
            "the client code must be 7 characters: digits and one capital letter");
    }
    // Both files or neither: one alone would leave TLS half configured.
    if (options.tlsCert.empty() != options.tlsKey.empty()) {
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    }
    // Zero passes this check on purpose; main then binds to any free port.
    if (options.port < 0 || options.port > 65535) throw std::invalid_argument("bad --port");
    return true;
}

// The replace handler writes invalid UTF-8 in strings as U+FFFD instead of throwing, so a bad
// catalogue string cannot abort an answer.
void sendJson(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

// Every error body has the shape {"error":{"code":...,"message":...}}.
void sendError(httplib::Response& res, int status, const std::string& code,
               const std::string& message) {
    Json error = Json::object();
    error["code"] = code;
    error["message"] = message;
    Json body = Json::object();
    body["error"] = std::move(error);
    sendJson(res, status, body);
}

// Sleeps in 50 ms steps so that a shutdown ends the wait within about 50 ms: a 15000 ms hang is up
// to 300 steps.
void sleepUnlessStopping(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Applies a fault. Returns true when it has answered (the handler stops).
bool injectFault(const std::string& fault, httplib::Response& res) {
    // No fault: the caller goes on to the normal answer.
    if (fault.empty()) return false;
    // The text after "delay-" is read with atoi, so "delay-abc" sleeps 0 ms; afterwards the normal
    // answer is still sent.
    if (fault.rfind("delay-", 0) == 0) {
        sleepUnlessStopping(std::min(kMaxDelayMs, std::atoi(fault.c_str() + 6)));
        return false;
    }
    // Like delay, hang falls through to the normal answer, which then goes out after the wait.
    if (fault == "hang") {
        sleepUnlessStopping(kHangMs);
        return false;
    }
    if (fault == "status500") {
        sendError(res, 500, "internal", "injected server failure");
        return true;
    }
    if (fault == "non-json") {
        res.status = 200;
        res.set_content("<html><body>Service temporarily unavailable</body></html>",
                        "text/html; charset=utf-8");
        return true;
    }
    // A JSON array at the top level where the answer is otherwise an object.
    if (fault == "array") {
        res.status = 200;
        res.set_content("[{\"result\":{}}]", "application/json");
        return true;
    }
    // Valid JSON of the wrong types: numbers in search_results and a string in place of
    // detail_results.
    if (fault == "bad-shape") {
        res.status = 200;
        res.set_content(R"({"result":{"search_results":[1,2],"detail_results":"none"}})",
                        "application/json");
        return true;
    }
    if (fault == "error-200") {
        sendError(res, 200, "internal", "injected failure sent with status 200");
        return true;
    }
    // With 2 levels the body would be
    // {"result":{"search_results":[],"detail_results":[],"nested":{"a":{"a":1}}}}: the levels, the
    // 1, one closing brace per level, then two more for result and the outer object.
    if (fault == "deep") {
        std::string body = R"({"result":{"search_results":[],"detail_results":[],"nested":)";
        body.reserve(body.size() + kDeepLevels * 7 + 4);
        for (int i = 0; i < kDeepLevels; ++i) body += R"({"a":)";
        body += "1";
        body.append(std::size_t(kDeepLevels), '}');
        body += "}}";
        res.status = 200;
        res.set_content(body, "application/json");
        return true;
    }
    // The provider is called again after each successful write, so the body grows by one chunk per
    // call until a write fails or the limit is reached.
    if (fault == "endless") {
        res.status = 200;
        res.set_chunked_content_provider(
            // A type the server does not compress: the bytes arrive as fast as
            // the client reads them.
            "application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // Built once and shared by every endless stream; xorshift steps fill it with
                // letters a to z instead of one repeated letter.
                static const std::string chunk = [] {
                    std::string letters(256 * 1024, 'a');
                    std::uint32_t state = 2463534242u;
                    for (char& c : letters) {
                        state ^= state << 13;
                        state ^= state >> 17;
                        state ^= state << 5;
                        c = char('a' + state % 26);
                    }
                    return letters;
                }();
                // Returning false ends the stream; the string opened below is never closed, so the
                // body is never valid JSON.
                if (stopping || offset > kEndlessLimitBytes) return false;
                // Only the first call writes the opening text, so the rest of the stream stays
                // inside one JSON string.
                if (offset == 0) {
                    const std::string start = R"({"result":{"search_results":[],"text":")";
                    if (!sink.write(start.data(), start.size())) return false;
                }
                return sink.write(chunk.data(), chunk.size());
            });
        return true;
    }
    // These two return false so the handler builds the normal answer, which alterAnswer then
    // changes.
    if (fault == "huge-text" || fault == "huge-amounts") return false;  // see alterAnswer
    // With this 29-byte prefix the announced length is 116 bytes; the provider writes 29 and
    // returns false, so the connection closes with the body short.
    if (fault == "drop") {
        // Announce a whole body, send part of it and close the connection.
        const auto body = std::make_shared<std::string>(R"({"result":{"search_results":[)");
        res.status = 200;
        res.set_content_provider(body->size() * 4, "application/json",
                                 [body](size_t, size_t, httplib::DataSink& sink) {
                                     sink.write(body->data(), body->size());
                                     return false;
                                 });
        return true;
    }
    // Any other name is refused, so picture-only faults such as trickle get this 400 answer on the
    // search, detail and my-cards paths.
    sendError(res, 400, "bad_fault", "unknown fault " + fault);
    return true;
}

// The faults that change a good answer instead of replacing it.
void alterAnswer(const std::string& fault, Json& answer) {
    // Each repetition of the text is 22 UTF-8 bytes, so the loop stops at 47,663 repetitions,
    // 1,048,586 bytes, just past 1 MiB.
    if (fault == "huge-text") {
        std::string huge;
        while (huge.size() < std::size_t(kHugeTextMiB) << 20) huge += "가나다라마바사 ";
        Json& result = answer["result"];
        // Only the first entry of each list is changed, and only when the list has one.
        for (const char* list : {"search_results", "detail_results"}) {
            if (result.contains(list) && !result[list].empty()) {
                result[list][0]["qd_card_name"] = huge;
                result[list][0]["title_benefit_summary"] = huge;
            }
        }
        // The break limits this to the first month and to its first performance entry.
        if (result.contains("perf_result")) {
            Json& months = result["perf_result"]["monthly_perf_calc_result_list"];
            for (Json& month : months) {
                Json& perf = month["perf_calc_result_list"][0];
                perf["rep_benf_desc_simple"] = huge;
                if (!perf["card_approval_details"].empty())
                    perf["card_approval_details"][0]["merchant_name"] = huge;
                break;
            }
        }
    } else if (fault == "huge-amounts" && answer["result"].contains("perf_result")) {
        for (Json& month : answer["result"]["perf_result"]["monthly_perf_calc_result_list"]) {
            for (Json& perf : month["perf_calc_result_list"]) {
                for (Json& approval : perf["card_approval_details"]) {
                    approval["approved_amt"] = kHugeAmount;
                }
            }
        }
    }
}

// Answers a picture with one of the picture faults; false for another fault.
bool injectPictureFault(const std::string& fault, const httplib::Request& req, std::string picture,
                        httplib::Response& res) {
    // The announced length is the whole picture; each call sleeps, then writes the single byte at
    // the offset, which then advances by one.
    if (fault == "trickle") {
        // Each byte comes well within any idle time-out; the whole never does.
        const auto body = std::make_shared<std::string>(std::move(picture));
        res.set_content_provider(body->size(), "image/png",
                                 [body](size_t offset, size_t, httplib::DataSink& sink) {
                                     sleepUnlessStopping(kTrickleByteMs);
                                     return !stopping && sink.write(body->data() + offset, 1);
                                 });
        return true;
    }
    // The hop count only grows: ?hop=3 redirects to the same path with ?hop=4, so the chain never
    // repeats an address and never ends.
    if (fault == "redirect-loop") {
        // Every hop leads to the next, each at a new address.
        const int hop = req.has_param("hop") ? std::atoi(req.get_param_value("hop").c_str()) : 0;
        res.status = 302;
        res.set_header("Location", req.path + "?hop=" + std::to_string(hop + 1));
        return true;
    }
    // Padding after the picture's data keeps the image/png type while raising the size by 8 MiB.
    if (fault == "oversized") {
        // A real picture followed by padding that picture readers skip.
        picture.append(kOversizedPadding, '\0');
        res.set_content(picture, "image/png");
        return true;
    }
    // Returning false lets the caller go on to injectFault, which handles the shared faults and
    // refuses unknown names.
    return false;
}

// Reads the whole file as bytes; binary mode keeps PNG data unchanged.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Exit code 2 for bad options, 1 when the catalogue, TLS files or port fail, and 0 once the listen
// loop returns after a signal.
int main(int argc, char** argv) {
    Options options;
    try {
        parseOptions(argc, argv, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quendra-sample-backend: %s\n", error.what());
        usage(stderr);
        return 2;
    }

    std::unique_ptr<sample::Catalog> catalog;
    try {
        // The catalogue is loaded once at start; a load error ends the program before any port is
        // bound.
        catalog = std::make_unique<sample::Catalog>(options.dataDir);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quendra-sample-backend: %s\n", error.what());
        return 1;
    }

    const bool tls = !options.tlsCert.empty();
    std::unique_ptr<httplib::Server> server;
    if (tls) {
        // An SSLServer reports bad PEM files through is_valid rather than by throwing, so the
        // check must come before use.
        auto secure =
            std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
        if (!secure->is_valid()) {
            std::fprintf(stderr,
                         "quendra-sample-backend: cannot load the TLS certificate or key\n");
            return 1;
        }
        server = std::move(secure);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    const std::string scheme = tls ? "https://" : "http://";
    const std::filesystem::path dataDir = options.dataDir;

    // The origin comes from the request's Host header, so the addresses in answers use the host
    // and port the client used.
    const auto originOf = [scheme](const httplib::Request& req) {
        return scheme + req.get_header_value("Host");
    };

    // The signed envelope is checked before any fault, so a badly signed request gets 401 even
    // when a fault is chosen.
    const auto handleSigned = [&, originOf](const httplib::Request& req, httplib::Response& res) {
        // Group 2 is the fault name of the /fault/KIND prefix and overrides --fault; group 3 is
        // search or detail.
        const std::string fault = req.matches[2].matched ? req.matches[2].str() : options.fault;
        const std::string endpoint = req.matches[3];
        // Milliseconds since the epoch, the unit checkEnvelope compares with maxSkewMs.
        const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        const auto checked = sample::checkEnvelope(
            {req.get_header_value("Authorization"), req.get_header_value("Content-Type"),
             req.get_header_value("req-key"), req.body},
            options.envelope, now);
        if (!checked.body) {
            sendError(res, 401, "unauthorized", checked.error);
            return;
        }
        if (injectFault(fault, res)) return;
        try {
            // The route allows only search and detail, so every other endpoint value means detail.
            Json answer = endpoint == "search" ? catalog->search(*checked.body, originOf(req))
                                               : catalog->detail(*checked.body, originOf(req));
            alterAnswer(fault, answer);
            sendJson(res, 200, answer);
        } catch (const sample::BadRequest& bad) {
            sendError(res, 400, "bad_request", bad.message);
        }
    };
    server->Post(R"((/fault/([a-z0-9-]+))?/proxy/card/(search|detail))", handleSigned);

    // The my-card documents need no signature; faults apply before the file is read.
    server->Get(
        R"((/fault/([a-z0-9-]+))?/my-cards/([A-Za-z0-9_]+)\.json)",
        [&](const httplib::Request& req, httplib::Response& res) {
            const std::string fault = req.matches[2].matched ? req.matches[2].str() : options.fault;
            if (injectFault(fault, res)) return;
            // The route allows only letters, digits and underscores, so the name cannot leave the
            // my-cards folder.
            const auto path = dataDir / "my-cards" / (req.matches[3].str() + ".json");
            if (!std::filesystem::is_regular_file(path)) {
                sendError(res, 404, "not_found", "no my-card document " + req.matches[3].str());
                return;
            }
            std::string body = readFile(path);
            // When parsing fails the result is not an object, so the file's bytes are sent
            // unchanged, without the year move or the faults.
            Json document = Json::parse(body, nullptr, /*allow_exceptions=*/false);
            if (document.is_object()) {
                // The year is moved first, so huge-text and huge-amounts change a document that
                // already has the served year.
                sample::moveCurrentYear(
                    document, options.currentYear > 0 ? options.currentYear : sample::localYear());
                alterAnswer(fault, document);
                body = document.dump();
            }
            res.set_content(body, "application/json; charset=utf-8");
        });

    server->Get(R"((/fault/([a-z0-9-]+))?/card-images/([A-Za-z0-9_]+)\.png)",
                [&](const httplib::Request& req, httplib::Response& res) {
                    const std::string fault =
                        req.matches[2].matched ? req.matches[2].str() : options.fault;
                    const std::string name = req.matches[3].str();
                    const auto path = dataDir / "card-images" / (name + ".png");
                    if (!std::filesystem::is_regular_file(path)) {
                        sendError(res, 404, "not_found", "no card image " + name);
                        return;
                    }
                    // Picture faults run first; any other fault name then goes through
                    // injectFault, and the normal answer reads the file again.
                    if (injectPictureFault(fault, req, readFile(path), res)) return;
                    if (injectFault(fault, res)) return;
                    // Good pictures may be cached for one day (86400 seconds).
                    res.set_header("Cache-Control", "max-age=86400");
                    res.set_content(readFile(path), "image/png");
                });

    // Requests received and answered per path, for tests that count what a
    // client asked, or wait until an answer has gone out.
    std::mutex servedMutex;
    // Counted before routing, so requests that end in 404 or are never answered still count.
    std::map<std::string, long long> served;
    // Counted in the logger after the answer is written, so a test can wait until this number
    // catches up with served.
    std::map<std::string, long long> answered;
    // Returning Unhandled lets the normal routing go on after the count.
    server->set_pre_routing_handler([&](const httplib::Request& req, httplib::Response&) {
        const std::lock_guard lock(servedMutex);
        ++served[req.path];
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Requests to /served are counted too, under the path /served.
    server->Get("/served", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.get_param_value("path");
        Json body = Json::object();
        body["path"] = path;
        // Lock taken before both maps are read, so count and answered come from the same moment.
        const std::lock_guard lock(servedMutex);
        const auto count = [&](const std::map<std::string, long long>& counts) {
            const auto it = counts.find(path);
            return it == counts.end() ? 0 : it->second;
        };
        body["count"] = count(served);
        body["answered"] = count(answered);
        sendJson(res, 200, body);
    });

    // Escapes <, > and &; quotes are left as they are, as the fields appear only in element text.
    server->Get(
        R"(/card-pages/([A-Za-z0-9_]+))", [&](const httplib::Request& req, httplib::Response& res) {
            const Json* card = catalog->card(req.matches[1]);
            if (!card) {
                sendError(res, 404, "not_found", "no card " + req.matches[1].str());
                return;
            }
            const auto field = [&](const char* key) {
                // A card without the member gives an empty field instead of an error.
                std::string text = card->value(key, "");
                std::string escaped;
                for (char c : text) {
                    if (c == '<')
                        escaped += "&lt;";
                    else if (c == '>')
                        escaped += "&gt;";
                    else if (c == '&')
                        escaped += "&amp;";
                    else
                        escaped += c;
                }
                return escaped;
            };
            res.set_content("<!doctype html><html lang=\"ko\"><meta charset=\"utf-8\"><title>" +
                                field("qd_card_name") + "</title><h1>" + field("qd_card_name") +
                                "</h1><p>" + field("qd_card_company") + "</p><p>" +
                                field("title_benefit_summary") + "</p></html>",
                            "text/html; charset=utf-8");
        });

    server->Get("/health", [&](const httplib::Request&, httplib::Response& res) {
        Json body = Json::object();
        body["status"] = "ok";
        body["cards"] = catalog->size();
        sendJson(res, 200, body);
    });

    // Called once the answer has been written.
    server->set_logger([&](const httplib::Request& req, const httplib::Response& res) {
        {
            // The lock keeps this count from racing with the pre-routing count and with /served on
            // other threads.
            const std::lock_guard lock(servedMutex);
            ++answered[req.path];
        }
        std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });

    // For port 0 the bound port is returned and printed below, so a caller can learn which port
    // was picked.
    int port = options.port;
    if (port == 0) {
        port = server->bind_to_any_port(options.host.c_str());
        // Any failure of either bind path becomes -1, the one value checked below.
        if (port <= 0) port = -1;
    } else if (!server->bind_to_port(options.host.c_str(), port)) {
        port = -1;
    }
    if (port < 0) {
        // The message shows the port asked for, so 0 when any free port was requested.
        std::fprintf(stderr, "quendra-sample-backend: cannot listen on %s:%d\n",
                     options.host.c_str(), options.port);
        return 1;
    }
    // Set only after a successful bind, before the handlers that read it are installed.
    runningServer = server.get();
    // Captureless lambdas convert to plain signal-handler function pointers; both signals set the
    // flag and stop the listen loop.
    std::signal(SIGINT, [](int) {
        stopping = true;
        if (runningServer) runningServer->stop();
    });
    std::signal(SIGTERM, [](int) {
        stopping = true;
        if (runningServer) runningServer->stop();
    });
    // Flushed at once so a parent reading stdout through a pipe sees the chosen port before the
    // first request.
    std::printf("quendra-sample-backend listening on %s%s:%d (%zu cards)\n", scheme.c_str(),
                options.host.c_str(), port, catalog->size());
    std::fflush(stdout);
    // Blocks until stop is called from a signal handler.
    server->listen_after_bind();
    return 0;
}
