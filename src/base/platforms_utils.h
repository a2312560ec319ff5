// The reachability checker: an online flag kept by resolving a probe host
// whenever the connection changes.
#pragma once

#include <QFuture>
#include <QHostInfo>
#include <QString>
#include <functional>

#include "services.h"

namespace quendra {

class PlatformsUtilsImplement {
public:
    // Resolves a host name; completes with the addresses or fails.
    using Resolver = std::function<QFuture<QHostInfo>(const QString& host)>;
    using KindQuery = std::function<engine::ConnectionKind()>;

    PlatformsUtilsImplement(KindQuery kind, Resolver resolver, QString probeHost);
    // Uses the registered connectivity service and the system's resolver.
    static std::unique_ptr<PlatformsUtilsImplement> createDefault();

    bool isOnline() const { return online_; }
    // Starts a check and returns at once.
    void checkInternetConnection();
    // The check itself: updates the flag and completes with it.
    QFuture<bool> check();

    // A lookup failure that is not a socket error; passed on to the caller.
    class LookupError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

private:
    KindQuery kind_;
    Resolver resolver_;
    QString probeHost_;
    bool online_ = true;
};

}  // namespace quendra
