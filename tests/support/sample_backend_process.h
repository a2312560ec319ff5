// Starts quendra-sample-backend on a free loopback port for a test, and makes
// a throw-away certificate authority for its https mode.
#pragma once

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>
#include <stdexcept>

namespace quendra::testing {

// Runs the back-end as a child process and learns its real address from the first line it prints.
// The destructor stops it, so the back-end lives only as long as this object.
class SampleBackendProcess {
public:
    // Port 0 lets the back-end pick a free one.
    explicit SampleBackendProcess(QStringList extraArgs = {}, int port = 0) {
        process_.setProgram(QStringLiteral(QUENDRA_BIN_DIR "/quendra-sample-backend"));
        process_.setArguments(QStringList{QStringLiteral("--port"), QString::number(port)} +
                              extraArgs);
        // Standard error goes to the null device, so only standard output is read when looking for
        // the address line.
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(5000))
            throw std::runtime_error("sample back-end did not start");
        QByteArray output;
        static const QRegularExpression listening(QStringLiteral("listening on (\\S+):(\\d+) "));
        // Reads until a newline arrives and then matches against everything read. Each wait allows
        // 10 s; silence for that long throws.
        while (!output.contains('\n')) {
            if (!process_.waitForReadyRead(10000)) {
                throw std::runtime_error("sample back-end printed no address");
            }
            output += process_.readAllStandardOutput();
        }
        const auto match = listening.match(QString::fromUtf8(output));
        if (!match.hasMatch()) {
            throw std::runtime_error("unexpected sample back-end output: " + output.toStdString());
        }
        origin_ = match.captured(1) + QLatin1Char(':') + match.captured(2);
        port_ = match.captured(2).toInt();
    }

    // Asks politely first and kills only if the process has not ended within 3 s.
    ~SampleBackendProcess() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    bool isRunning() const { return process_.state() == QProcess::Running; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" or "https://..."
    const QString& origin() const { return origin_; }
    // An empty fault gives origin + "/proxy/card"; fault "x" gives origin + "/fault/x/proxy/card".
    QString baseUrl(const QString& fault = {}) const {
        return origin_ + (fault.isEmpty() ? QString() : QStringLiteral("/fault/") + fault) +
               QStringLiteral("/proxy/card");
    }

    // How many requests for a path the back-end received, and how many it has
    // answered (the answer written); -1 each when it cannot tell.
    struct Served {
        int received = -1;
        int answered = -1;
    };
    // Asks the back-end's /served endpoint and blocks for up to 10 s. A timeout returns {-1, -1},
    // and a reply that is not a Json object or lacks a key gives -1 for that count through
    // toInt(-1).
    Served served(const QString& path) const {
        QNetworkAccessManager manager;
        QUrl url(origin_ + QStringLiteral("/served"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("path"), path);
        url.setQuery(query);
        // Declared after the manager, so the reply is deleted before the manager that made it.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000)) return {};
        const QJsonObject counts = QJsonDocument::fromJson(reply->readAll()).object();
        return {counts.value("count").toInt(-1), counts.value("answered").toInt(-1)};
    }
    // Waits until the back-end has answered `count` requests for a path.
    bool waitForAnswered(const QString& path, int count, int timeoutMs = 15000) const {
        // Each poll sends a new request to the back-end, so this keeps asking until the count is
        // reached or the time runs out.
        return QTest::qWaitFor([&] { return served(path).answered >= count; }, timeoutMs);
    }

private:
    QProcess process_;
    QString origin_;
    int port_ = 0;
};

// A certificate authority and a server certificate for 127.0.0.1/localhost
// that it signed, made with the openssl tool.
class TestCertificates {
public:
    // Runs openssl three times in its own temporary folder. It makes a self-signed CA, then a
    // server key and signing request, then has the CA sign that request with an extensions file.
    TestCertificates() {
        if (!dir_.isValid()) throw std::runtime_error("no temporary directory");
        const auto run = [this](const QStringList& args) {
            QProcess openssl;
            openssl.setWorkingDirectory(dir_.path());
            openssl.start(QStringLiteral("openssl"), args);
            // Throws on a timeout or a non-zero exit, with openssl's error output in the message.
            if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
                throw std::runtime_error("openssl failed: " +
                                         openssl.readAllStandardError().toStdString());
            }
        };
        // A new P-256 key for each request; -nodes leaves it unencrypted, so the back-end can load
        // it without a passphrase.
        const QStringList ec{
            QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        // CA:TRUE and keyCertSign let clients use ca.pem as a trust anchor for the server
        // certificate; it is valid for 2 days.
        run(QStringList{"req", "-x509"} + ec +
            QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                        "/CN=Quendra Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                        "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
        run(QStringList{"req"} + ec +
            QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"});
        QFile extensions(dir_.filePath(QStringLiteral("server.ext")));
        extensions.open(QIODevice::WriteOnly);
        extensions.write(
            "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
            "basicConstraints=CA:FALSE\n"
            "extendedKeyUsage=serverAuth\n");
        extensions.close();
        // -CAcreateserial writes the CA's serial file into the same temporary folder.
        run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
             "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
    }

    QString caFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }
    QString certFile() const { return dir_.filePath(QStringLiteral("server.pem")); }
    QString keyFile() const { return dir_.filePath(QStringLiteral("server.key")); }

private:
    // All key and certificate files live in this folder, which is removed when the object is
    // destroyed.
    QTemporaryDir dir_;
};

}  // namespace quendra::testing
