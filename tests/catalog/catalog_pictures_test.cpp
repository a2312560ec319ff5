// The card pictures of the catalogue rows: fetched when rows come into view,
// an empty frame while on their way, the failure look only after a failed
// fetch, and fetched again once pushed out of memory.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "catalog_list_view.h"
#include "catalog_test_support.h"
#include "network_image_service.h"
#include "support/json_dom_support.h"

using namespace quendra;
using namespace quendra::catalog_testing;

namespace {

// Serves "/card.png" (cacheable for an hour) and 404 for anything else; holds
// every answer until release().
class HeldPictureServer : public QTcpServer {
public:
    HeldPictureServer() {
        QImage image(32, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&png_);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
    void release() {
        held_ = false;
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) answer(it.key(), it.value());
        waiting_.clear();
    }
    QStringList requested;

private:
    void read(QTcpSocket* socket) {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) return;
        const QByteArray path = request.split(' ').value(1);
        pending_.remove(socket);
        requested << QString::fromLatin1(path);
        if (held_) {
            waiting_.insert(socket, path);
        } else {
            answer(socket, path);
        }
    }
    void answer(QTcpSocket* socket, const QByteArray& path) {
        const bool found = path.startsWith("/card.png");
        const QByteArray body = found ? png_ : QByteArray("missing");
        socket->write(QByteArray("HTTP/1.1 ") + (found ? "200 OK" : "404 Not Found") +
                      "\r\nContent-Type: " + (found ? "image/png" : "text/plain") +
                      "\r\nCache-Control: max-age=3600\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
    QByteArray png_;
    bool held_ = true;
    QHash<QTcpSocket*, QByteArray> pending_;
    QHash<QTcpSocket*, QByteArray> waiting_;
};

using Look = CatalogListView::PictureLook;

TEST(CatalogPicturesTest, RowsInViewFetchTheirPicturesAndFetchAgainAfterEviction) {
    FreshStore store;
    NetworkImageService& images = store.images;
    HeldPictureServer server;

    // Row 1's picture is missing; the others are found.
    QList<CardModel> cards;
    for (int i = 0; i < 40; ++i) {
        const QString path =
            i == 1 ? QStringLiteral("/missing.png") : QStringLiteral("/card.png?i=%1").arg(i);
        cards << CardModel::fromJson(
            quendra::testing::dom(Json{{"qd_card_id", "C" + std::to_string(i)},
                                       {"qd_card_name", "카드"},
                                       {"card_image_url", server.url(path).toStdString()}}));
    }
    CatalogListView list(store.screens());
    list.resize(420, 760);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setResults(CatalogListView::ResultsMode::List, cards, cards.size());
    const auto [first, last] = list.visibleRows();
    ASSERT_EQ(first, 0);
    ASSERT_GE(last, 1);
    ASSERT_LT(last, 39);
    const int inView = last - first + 1;

    // Asked for as soon as the rows are in view (the network runs a few
    // connections per host at a time, so the rest wait their turn).
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested.size() >= qMin(inView, 6); }, 5000));
    // Repaints while the answers are held show empty frames, never the failure look.
    for (int repaint = 0; repaint < 3; ++repaint) {
        list.viewport()->repaint();
        for (int i = first; i <= last; ++i) EXPECT_EQ(list.pictureLook(i), Look::Empty) << i;
    }

    server.release();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int i = first; i <= last; ++i) {
                if (list.pictureLook(i) != (i == 1 ? Look::Failure : Look::Picture)) return false;
            }
            return true;
        },
        5000));
    // Rows further down were never asked for: a picture asked for now is
    // fetched after anything asked for before it.
    QFuture<QImage> probe = images.load(QUrl(server.url(QStringLiteral("/card.png?probe"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.isFinished(); }, 5000));
    ASSERT_FALSE(server.requested.isEmpty());
    EXPECT_EQ(server.requested.last(), QStringLiteral("/card.png?probe"));
    EXPECT_EQ(server.requested.size(), inView + 1) << server.requested.join(' ').toStdString();

    // Pushed out of memory: fetched again when the row comes back into view.
    images.clearMemory();
    EXPECT_EQ(list.pictureLook(0), Look::Empty);
    list.scrollToOffset(list.maximumOffset());
    list.scrollToOffset(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.pictureLook(0) == Look::Picture; }, 5000));
    // The failed picture keeps its look; nothing retries it by itself.
    EXPECT_EQ(list.pictureLook(1), Look::Failure);
}

}  // namespace
