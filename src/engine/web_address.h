// Which addresses may be handed to the desktop to open.
#pragma once

#include <QString>
#include <QUrl>

namespace quendra::engine {

// A web page: http or https with a host. The desktop starts a program for
// other schemes (file, a custom handler), so nothing else is ever opened.
inline bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace quendra::engine
