// Runs quendra-sample-backend on a free loopback port for one test, over http or
// over https with a certificate authority made for the test.
#pragma once

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace quendra::testsupport {

class SampleBackendProcess {
public:
    explicit SampleBackendProcess(bool tls) {
        // Port 0 leaves the choice of a free port to the backend; the port actually used is read
        // back from its standard output below.
        QStringList arguments = {"--host", "127.0.0.1", "--port", "0"};
        if (tls) {
            // Certificates must exist before start because the arguments name files inside dir_.
            makeCertificates();
            arguments << "--tls-cert" << dir_.filePath("server.pem") << "--tls-key"
                      << dir_.filePath("server.key");
        }
        process_.setProgram(QStringLiteral(QUENDRA_BIN_DIR "/quendra-sample-backend"));
        process_.setArguments(arguments);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        // If the process does not start within 10 s, origin_ stays empty and isRunning() reports
        // false.
        if (!process_.waitForStarted(10000)) return;
        static const QRegularExpression listening(QStringLiteral("listening on (\\S+):(\\d+)"));
        QString output;
        (void)QTest::qWaitFor(
            [&] {
                // Output is accumulated across polls because the listening line may arrive in
                // pieces.
                output += QString::fromUtf8(process_.readAllStandardOutput());
                const auto match = listening.match(output);
                if (match.hasMatch())
                    origin_ = match.captured(1) + QLatin1Char(':') + match.captured(2);
                // Polling stops once an origin is parsed or the process has exited. A timeout also
                // leaves origin_ empty, so callers learn the result only through isRunning().
                return !origin_.isEmpty() || process_.state() == QProcess::NotRunning;
            },
            10000);
    }
    ~SampleBackendProcess() {
        // Asks for a graceful stop first and kills only after 5 s without exit.
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    bool isRunning() const { return !origin_.isEmpty(); }
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    const QString& origin() const { return origin_; }
    QString caCertificate() const { return dir_.filePath("ca.pem"); }

private:
    bool openssl(const QStringList& arguments) {
        QProcess run;
        run.setWorkingDirectory(dir_.path());
        run.start(QStringLiteral("openssl"), arguments);
        // Counts as success only when openssl finishes within 30 s with exit code 0.
        return run.waitForFinished(30000) && run.exitCode() == 0;
    }
    // The three steps run in this order because each uses files the previous one wrote: a
    // self-signed CA, then a server key and request, then the server certificate signed by that
    // CA. The subjectAltName comes from server.ext. Relative names resolve inside dir_ through the
    // working directory set in openssl().
    void makeCertificates() {
        QFile extensions(dir_.filePath("server.ext"));
        if (extensions.open(QIODevice::WriteOnly))
            extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        extensions.close();
        openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                 "/CN=Quendra Test CA", "-keyout", "ca.key", "-out", "ca.pem"});
        openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                 "server.key", "-out", "server.csr"});
        openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                 "-CAcreateserial", "-days", "2", "-extfile", "server.ext", "-out", "server.pem"});
    }

    // The temporary directory holds the keys and certificates.
    QTemporaryDir dir_;
    QProcess process_;
    QString origin_;
};

}  // namespace quendra::testsupport
