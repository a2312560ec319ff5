/*
 * Tests the UIUtils widget builders and the card picture pipeline under an AppEnvironment fixture
 * that supplies screens, preferences, an image service, a navigator and a window. Card pictures
 * come from UIUtils::buildCardImage and are observed through their phase (NoAddress, Loading,
 * Loaded, Failed) and their grabbed pixels. A local PictureServer and a sample back-end process
 * serve the bytes, and PictureLimitsTest adds a private cache folder for the fetch limits. Other
 * builders are read through child object names such as MessageTitle or RowValue, through grabbed
 * pixel colours, and through simulated mouse and key input.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QBuffer>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QVBoxLayout>

#include "card_image.h"
#include "card_model.h"
#include "focus_ring.h"
#include "network_image_service.h"
#include "shared_widgets.h"
#include "snack_bar.h"
#include "style.h"
#include "support/app_environment.h"
#include "support/json_dom_support.h"
#include "support/printers.h"
#include "support/process_memory.h"
#include "support/sample_backend_process.h"
#include "title_bar.h"
#include "uiutils.h"

namespace quendra {
namespace {

using quendra::testing::AppEnvironment;

// Each test gets a fresh AppEnvironment, constructed before the test body and destroyed after it.
class UIUtilsTest : public ::testing::Test {
protected:
    AppEnvironment env;
};

// Collects the non-empty text of every QLabel anywhere below root, so a test can look for a text
// regardless of how deeply it is nested.
QStringList labelTexts(const QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts << label->text();
    }
    return texts;
}

QString childText(const QWidget* root, const char* name) {
    const auto* label = root->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// --- card picture --------------------------------------------------------------

TEST(CardImageLayoutTest, OrientationForEveryCombination) {
    // 1 / 1.3 is about 0.769, the same value the last line pins style::kPortraitCardAspectRatio
    // to.
    constexpr double portrait = 1 / 1.3;
    constexpr double landscape = 1.6;
    struct Case {
        const char* name;
        bool preference, landscapePicture;
        CardImageOptions options;
        CardImageLayout expected;  // portraitFrame, ratio, turn, fill, transparent border
    };
    // In the expected table, a portrait frame turns only a landscape picture, and a landscape
    // frame fills only with a landscape picture. transparentBorder is expected only where the
    // first option flag is set.
    const Case cases[] = {
        {"portrait frame, landscape picture", true, true, {}, {true, portrait, true, true, false}},
        {"portrait frame, portrait picture", true, false, {}, {true, portrait, false, true, false}},
        {"landscape frame, landscape picture",
         false,
         true,
         {},
         {false, landscape, false, true, false}},
        {"landscape frame, portrait picture",
         false,
         false,
         {},
         {false, landscape, false, false, false}},
        {"both flags: landscape wins",
         true,
         true,
         {true, true},
         {false, landscape, false, true, true}},
        {"both flags, portrait picture",
         false,
         false,
         {true, true},
         {false, landscape, false, false, true}},
        {"forcePortrait over a false preference",
         false,
         true,
         {false, true},
         {true, portrait, true, true, false}},
        {"forceLandscape over a true preference",
         true,
         false,
         {true, false},
         {false, landscape, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CardImageLayout layout = cardImageLayout(c.preference, c.landscapePicture, c.options);
        EXPECT_EQ(layout.portraitFrame, c.expected.portraitFrame);
        EXPECT_DOUBLE_EQ(layout.aspectRatio, c.expected.aspectRatio);
        EXPECT_EQ(layout.quarterTurn, c.expected.quarterTurn);
        EXPECT_EQ(layout.fill, c.expected.fill);
        EXPECT_EQ(layout.transparentBorder, c.expected.transparentBorder);
    }
    EXPECT_DOUBLE_EQ(style::kPortraitCardAspectRatio, 0.7692307692307692);
}

// The empty card_image_url gives the model no picture address, and the format key is left out
// entirely when format is null.
CardModel cardWithFormat(const char* format) {
    Json object = {{"qd_card_id", "1"}, {"qd_card_name", "카드"}, {"card_image_url", ""}};
    if (format) object["card_image_format"] = format;
    return CardModel::fromJson(testing::dom(object));
}

TEST_F(UIUtilsTest, CardPictureFollowsThePreferenceReadOnEveryBuild) {
    const CardModel landscapeCard = cardWithFormat(nullptr);  // no format: landscape
    const CardModel portraitCard = cardWithFormat("세로형");
    ASSERT_TRUE(landscapeCard.isLandscapeImage());
    ASSERT_FALSE(portraitCard.isLandscapeImage());

    // Unset preference: a portrait frame with the landscape picture turned.
    std::unique_ptr<CardImageWidget> unset(UIUtils::buildCardImage(env.screens(), landscapeCard));
    // With the preference never set, the build matches a true preference: compare the first table
    // case.
    EXPECT_TRUE(unset->imageLayout().portraitFrame);
    EXPECT_TRUE(unset->imageLayout().quarterTurn);

    // The preference is read when a widget is built, so this change affects the next build and not
    // the widget already made.
    env.preferences().setUsePortraitCardImage(false);
    std::unique_ptr<CardImageWidget> off(UIUtils::buildCardImage(env.screens(), portraitCard));
    EXPECT_FALSE(off->imageLayout().portraitFrame);
    EXPECT_FALSE(off->imageLayout().fill);  // scaled to the height, centred

    std::unique_ptr<CardImageWidget> forced(
        UIUtils::buildCardImage(env.screens(), portraitCard, {.forcePortrait = true}));
    EXPECT_TRUE(forced->imageLayout().portraitFrame);
}

TEST_F(UIUtilsTest, CardWithoutPictureShowsTheIndicatorInTheMiddleOfASquare) {
    std::unique_ptr<CardImageWidget> picture(
        UIUtils::buildCardImage(env.screens(), QString(), true));
    // A portrait frame 140 high is 140 / 1.3 ≈ 107.7 wide, which qRound makes 108.
    picture->setFrameHeight(140);
    picture->show();
    EXPECT_EQ(picture->phase(), CardImageWidget::Phase::NoAddress);
    EXPECT_EQ(picture->size(), QSize(qRound(140 / 1.3), 140));

    auto* indicator = picture->findChild<ProgressIndicator*>();
    ASSERT_TRUE(indicator);
    EXPECT_DOUBLE_EQ(indicator->strokeWidth(), 2);
    const QRectF frame = picture->frameRect();
    // The indicator is sized to 40% of the frame's shorter side: 0.4 × about 108 ≈ 43 here, within
    // a pixel.
    const double square = qMin(frame.width(), frame.height());
    EXPECT_NEAR(indicator->width(), square * 0.4, 1.0);
    EXPECT_NEAR(indicator->geometry().center().x(), frame.center().x(), 1.0);
    EXPECT_NEAR(indicator->geometry().center().y(), frame.center().y(), 1.0);
}

// A small HTTP server for pictures: "/card.png" is a picture that may be
// cached for an hour, "/text" is not a picture, anything else is missing
// (queries are ignored).
class PictureServer : public QTcpServer {
public:
    // Encodes both pictures once and listens on a localhost port chosen by listen, which url reads
    // back through serverPort.
    PictureServer() {
        // Landscape: red left half, blue right half. Portrait: all green.
        QImage image(32, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 16; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
        }
        png = encode(image);
        QImage tall(20, 32, QImage::Format_RGB32);
        tall.fill(Qt::green);
        portraitPng = encode(tall);
        // Each new socket gets its own readyRead handler, since a request may arrive in several
        // pieces that answer has to join.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path));
    }
    static QByteArray encode(const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // Counts only complete request headers, so a test can tell a cache answer from a server
    // answer.
    int requests = 0;
    // Public, so a test can replace what /card.png serves.
    QByteArray png;
    QByteArray portraitPng;

private:
    void answer(QTcpSocket* socket) {
        // Bytes are buffered per socket until the blank line that ends the headers arrives; a
        // request body is never read.
        QByteArray& request = pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) return;
        ++requests;
        // From "GET /card.png?n=3 HTTP/1.1" the second space-separated token is the target, and
        // the part before '?' is /card.png. Different queries therefore reach the same picture
        // while remaining distinct addresses to the client.
        const QByteArray path = request.split(' ').value(1).split('?').value(0);
        pending.remove(socket);
        QByteArray status = "200 OK", type = "image/png", body = png;
        if (path == "/portrait.png") {
            body = portraitPng;
        } else if (path == "/text") {
            type = "text/plain";
            body = "not a picture";
        } else if (path != "/card.png") {
            status = "404 Not Found";
            type = "text/plain";
            body = "missing";
        }
        // max-age=3600 lets the client's disk cache reuse the answer for an hour, and Connection:
        // close together with disconnectFromHost ends each exchange after one reply.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                      "\r\nCache-Control: max-age=3600\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
    // Partial requests keyed by socket; an entry is removed once its request is answered.
    QHash<QTcpSocket*, QByteArray> pending;
};

TEST_F(UIUtilsTest, PicturesLoadOverHttpAndComeBackFromTheDiskCache) {
    NetworkImageService& images = env.images;
    PictureServer server;

    // Nothing is cached yet, so the widget starts in Loading and exactly one request reaches the
    // server.
    std::unique_ptr<CardImageWidget> first(
        UIUtils::buildCardImage(env.screens(), server.url("/card.png"), true));
    EXPECT_EQ(first->phase(), CardImageWidget::Phase::Loading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->phase() != CardImageWidget::Phase::Loading; }));
    EXPECT_EQ(first->phase(), CardImageWidget::Phase::Loaded);
    EXPECT_EQ(server.requests, 1);

    // Decoded pictures are reused at once.
    std::unique_ptr<CardImageWidget> second(
        UIUtils::buildCardImage(env.screens(), server.url("/card.png"), true));
    // No wait here: the second widget is already Loaded on construction because the decoded
    // picture is held in memory.
    EXPECT_EQ(second->phase(), CardImageWidget::Phase::Loaded);

    // Without the memory copy the disk cache answers; the server is not asked again.
    images.clearMemory();
    std::unique_ptr<CardImageWidget> third(
        UIUtils::buildCardImage(env.screens(), server.url("/card.png"), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return third->phase() != CardImageWidget::Phase::Loading; }));
    EXPECT_EQ(third->phase(), CardImageWidget::Phase::Loaded);
    EXPECT_EQ(server.requests, 1);

    // A 404 answer and a text/plain body both end in Failed.
    for (const char* path : {"/missing.png", "/text"}) {
        SCOPED_TRACE(path);
        std::unique_ptr<CardImageWidget> bad(
            UIUtils::buildCardImage(env.screens(), server.url(path), true));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return bad->phase() != CardImageWidget::Phase::Loading; }));
        EXPECT_EQ(bad->phase(), CardImageWidget::Phase::Failed);
    }
    // A closed picture drops its answer without harm.
    images.clearMemory();
    // The ?v=2 query makes an address not yet cached, so deleting the widget leaves its fetch in
    // flight. The witness for the same address must still settle afterwards.
    auto* closed = UIUtils::buildCardImage(env.screens(), server.url("/card.png") + "?v=2", true);
    delete closed;
    std::unique_ptr<CardImageWidget> witness(
        UIUtils::buildCardImage(env.screens(), server.url("/card.png") + "?v=2", true));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return witness->phase() != CardImageWidget::Phase::Loading; }));
}

TEST_F(UIUtilsTest, PicturesAreTurnedStretchedOrFittedAsTheFrameRequires) {
    PictureServer server;
    // Builds a widget for url, fixes its frame height at 130 and waits for Loaded; on a timeout
    // the EXPECT records a failure without ending the test.
    auto loaded = [this](const QString& url, bool landscape, CardImageOptions options) {
        std::unique_ptr<CardImageWidget> picture(
            UIUtils::buildCardImage(env.screens(), url, landscape, options));
        picture->setFrameHeight(130);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return picture->phase() == CardImageWidget::Phase::Loaded; }));
        return picture;
    };
    // Samples the grabbed widget at a fraction of its frame: (0.5, 0.25) is the centre column, a
    // quarter of the way down.
    auto colourAt = [](CardImageWidget* picture, QPointF share) {
        const QRectF frame = picture->frameRect();
        const QImage shot = picture->grab().toImage();
        return shot.pixelColor(QPointF(frame.left() + frame.width() * share.x(),
                                       frame.top() + frame.height() * share.y())
                                   .toPoint());
    };

    // Portrait frame, landscape picture: a quarter turn clockwise puts the
    // picture's left (red) half at the top and its right (blue) half below.
    auto turned = loaded(server.url("/card.png"), true, {});
    // A portrait frame 130 high is 130 / 1.3 = 100 wide.
    EXPECT_EQ(turned->size(), QSize(100, 130));
    EXPECT_EQ(colourAt(turned.get(), {0.5, 0.25}), QColor(Qt::red));
    EXPECT_EQ(colourAt(turned.get(), {0.5, 0.75}), QColor(Qt::blue));

    // Landscape frame, landscape picture: stretched, not turned.
    auto flat = loaded(server.url("/card.png"), true, {.forceLandscape = true});
    // A landscape frame 130 high is 130 × 1.6 = 208 wide, and the 32×20 picture is stretched
    // across it.
    EXPECT_EQ(flat->size(), QSize(208, 130));
    EXPECT_EQ(colourAt(flat.get(), {0.25, 0.5}), QColor(Qt::red));
    EXPECT_EQ(colourAt(flat.get(), {0.75, 0.5}), QColor(Qt::blue));

    // Landscape frame, portrait picture: scaled to the height and centred,
    // with empty space at the sides.
    auto fitted = loaded(server.url("/portrait.png"), false, {.forceLandscape = true});
    EXPECT_EQ(colourAt(fitted.get(), {0.5, 0.5}), QColor(Qt::green));
    // The 20×32 picture scaled to 130 high is about 81 wide, centred in 208, which leaves about 63
    // clear pixels on each side. The 10% and 90% columns (about 21 and 187) fall in those margins.
    EXPECT_EQ(colourAt(fitted.get(), {0.1, 0.5}).alpha(), 0);
    EXPECT_EQ(colourAt(fitted.get(), {0.9, 0.5}).alpha(), 0);
}

TEST_F(UIUtilsTest, PictureAddressesOtherThanHttpFail) {
    // These two non-http addresses are already Failed on construction, with no wait.
    for (const QString& url : {QString("file:///etc/passwd"), QString("not a url")}) {
        std::unique_ptr<CardImageWidget> picture(
            UIUtils::buildCardImage(env.screens(), url, false));
        EXPECT_EQ(picture->phase(), CardImageWidget::Phase::Failed) << url.toStdString();
    }
    // No address at all is the card still on its way, not a failure.
    std::unique_ptr<CardImageWidget> empty(
        UIUtils::buildCardImage(env.screens(), QString(), false));
    EXPECT_EQ(empty->phase(), CardImageWidget::Phase::NoAddress);
}

// --- bounds of a picture's fetch -----------------------------------------------

class PictureLimitsTest : public UIUtilsTest {
protected:
    // A temporary cache folder per test keeps disk-cache state from carrying over between tests,
    // and lets the size test measure it.
    PictureLimitsTest() { images.setCacheDirectory(cacheDir.path()); }
    // A card face of the sample back-end, with a fault.
    QString faultyPicture(const char* fault) const {
        // The fault segment of the path selects how the sample back-end misbehaves while it serves
        // an otherwise ordinary card face.
        return backend.origin() +
               QStringLiteral("/fault/%1/card-images/HD_00100_00.png").arg(QLatin1String(fault));
    }
    // How many requests the back-end received for a path.
    int served(const QString& path) {
        // A separate manager queries the back-end's /served endpoint with the path percent-encoded
        // as a query value. The result is -1 when no reply arrives within 10 s or the reply has no
        // count.
        QNetworkAccessManager manager;
        QUrl url(backend.origin() + QStringLiteral("/served"));
        url.setQuery(QStringLiteral("path=") + QString::fromLatin1(QUrl::toPercentEncoding(path)));
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000)) return -1;
        return QJsonDocument::fromJson(reply->readAll()).object().value("count").toInt(-1);
    }
    // Waits up to 15 s for any phase other than Loading and returns the widget so the caller can
    // check which phase it reached.
    std::unique_ptr<CardImageWidget> settled(const QString& url) {
        std::unique_ptr<CardImageWidget> picture(UIUtils::buildCardImage(env.screens(), url, true));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return picture->phase() != CardImageWidget::Phase::Loading; }, 15000));
        return picture;
    }

    QTemporaryDir cacheDir;
    NetworkImageService& images = env.images;
    // Each test starts its own back-end process, which lives as long as the fixture.
    testing::SampleBackendProcess backend;
};

TEST_F(PictureLimitsTest, ATrickledPictureFailsAtItsTotalTimeLimit) {
    // Each byte arrives well within the idle limit; only the total limit can end it.
    images.setLimits({.idleTimeoutMs = 30000, .totalTimeoutMs = 1000});
    auto picture = settled(faultyPicture("trickle"));
    EXPECT_EQ(picture->phase(), CardImageWidget::Phase::Failed);
}

TEST_F(PictureLimitsTest, AnOversizedPictureIsRefused) {
    // A real picture padded far past the byte cap.
    auto picture = settled(faultyPicture("oversized"));
    EXPECT_EQ(picture->phase(), CardImageWidget::Phase::Failed);
    // The same face without padding loads.
    auto plain = settled(backend.origin() + QStringLiteral("/card-images/HD_00100_00.png"));
    EXPECT_EQ(plain->phase(), CardImageWidget::Phase::Loaded);
}

TEST_F(PictureLimitsTest, AnEndlessPictureCostsNoMoreMemoryThanItsCap) {
    ASSERT_TRUE(testing::resetPeakResident());
    // The peak is reset before VmRSS is read, so the VmHWM read later reflects only the highest
    // residency reached during the three fetches.
    const long residentBefore = testing::statusKb("VmRSS");
    ASSERT_GT(residentBefore, 0);
    // Three addresses, as a failed one is not asked for again.
    for (const char* name : {"HD_00100_00", "HD_00101_00", "HD_00102_00"}) {
        SCOPED_TRACE(name);
        auto picture = settled(backend.origin() +
                               QStringLiteral("/fault/endless/card-images/%1.png").arg(name));
        EXPECT_EQ(picture->phase(), CardImageWidget::Phase::Failed);
    }
    // The cap (4 MB), what is read past it before the abort, and the decoder.
    const long peakKb = testing::statusKb("VmHWM");
    // Both values are in KiB, as the message prints them, so the bound is 24 MiB over the starting
    // residency for the three fetches together.
    EXPECT_LT(peakKb - residentBefore, 24 * 1024) << residentBefore << " KiB before";
}

TEST_F(PictureLimitsTest, ARedirectLoopCostsAFewRequestsOnceInARun) {
    const QString path = QStringLiteral("/fault/redirect-loop/card-images/HD_00100_00.png");
    auto picture = settled(backend.origin() + path);
    EXPECT_EQ(picture->phase(), CardImageWidget::Phase::Failed);
    const int first = served(path);
    // At least the original request and one redirect, and at most the original plus maxRedirects
    // follow-ups.
    EXPECT_GE(first, 2);
    EXPECT_LE(first, 1 + images.limits().maxRedirects);

    // The failed address is not asked for again in this run, by any picture.
    EXPECT_TRUE(images.hasFailed(QUrl(backend.origin() + path)));
    auto again = settled(backend.origin() + path);
    EXPECT_EQ(again->phase(), CardImageWidget::Phase::Failed);
    EXPECT_EQ(served(path), first);
}

TEST_F(PictureLimitsTest, AnAddressWhoseServerWasDownIsTriedAgain) {
    // Leaving the scope destroys the server and frees its port, so a connection to it is refused.
    int port = 0;
    {
        PictureServer gone;
        port = gone.serverPort();
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/card.png").arg(port);
    auto refused = settled(url);
    EXPECT_EQ(refused->phase(), CardImageWidget::Phase::Failed);
    // A refused connection fails the picture but, unlike the redirect loop, does not mark the
    // address as failed.
    EXPECT_FALSE(images.hasFailed(QUrl(url)));

    PictureServer back;
    // The constructor already listened on a random port, so the server closes and listens again on
    // the old one; the test is skipped if another socket took it.
    back.close();
    if (!back.listen(QHostAddress::LocalHost, quint16(port))) GTEST_SKIP() << "port taken";
    auto loaded = settled(url);
    EXPECT_EQ(loaded->phase(), CardImageWidget::Phase::Loaded);
    EXPECT_EQ(back.requests, 1);
}

// Sums the sizes of all files under path, hidden ones and subfolders included, to measure what the
// disk cache occupies.
qint64 folderBytes(const QString& path) {
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) total += it.nextFileInfo().size();
    return total;
}

TEST_F(PictureLimitsTest, TheDiskCacheStaysWithinItsLimit) {
    // Pictures of noise (they do not compress), about 100 KB each, into a 1 MB cache.
    constexpr qint64 kLimit = 1024 * 1024;
    images.setDiskCacheLimit(kLimit);
    PictureServer server;
    QImage noise(160, 160, QImage::Format_RGB32);
    // A linear congruential generator with a fixed seed gives the same incompressible pixels on
    // every run, and seed >> 8 keeps the upper 24 bits as the colour.
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed >> 8);
        }
    }
    server.png = PictureServer::encode(noise);
    // At least 50 KiB each, so 40 copies come to at least 2000 KiB, which would pass the 1 MiB
    // limit without eviction.
    ASSERT_GT(server.png.size(), 50 * 1024);

    qint64 largest = 0;
    for (int i = 0; i < 40; ++i) {
        // The ?n= query makes each address distinct, so every load is a new cache entry while the
        // server sends the same bytes.
        auto picture = settled(server.url("/card.png") + QStringLiteral("?n=%1").arg(i));
        ASSERT_EQ(picture->phase(), CardImageWidget::Phase::Loaded) << i;
        largest = qMax(largest, folderBytes(cacheDir.path()));
        // Checked after every load, so the limit must hold throughout and not only at the end.
        ASSERT_LE(folderBytes(cacheDir.path()), kLimit) << "after picture " << i;
    }
    // The cache was used, not bypassed.
    EXPECT_GT(largest, kLimit / 2);
}

TEST_F(PictureLimitsTest, AFailedPictureLooksAndReadsUnlikeALoadingOne) {
    PictureServer server;
    auto failed = settled(server.url("/missing.png"));
    ASSERT_EQ(failed->phase(), CardImageWidget::Phase::Failed);
    std::unique_ptr<CardImageWidget> waiting(
        UIUtils::buildCardImage(env.screens(), QString(), true));
    // Both widgets are shown at the same frame height, so their drawings are compared at the same
    // point.
    for (CardImageWidget* picture : {failed.get(), waiting.get()}) {
        picture->setFrameHeight(130);
        picture->show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(failed.get()));

    const auto nameOf = [](QWidget* widget) {
        // The accessible name is what a screen reader announces for the widget.
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    // Read aloud: a failure, and no busy indicator inside it.
    EXPECT_EQ(nameOf(failed.get()), QStringLiteral("카드 이미지를 불러오지 못했습니다"));
    EXPECT_EQ(failed->findChild<ProgressIndicator*>(), nullptr);
    auto* indicator = waiting->findChild<ProgressIndicator*>();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(nameOf(indicator), QStringLiteral("불러오는 중"));
    EXPECT_NE(nameOf(waiting.get()), nameOf(failed.get()));

    // Drawn: a filled, still frame; a frame still loading is empty.
    const auto colourNearCorner = [](CardImageWidget* picture) {
        const QRectF frame = picture->frameRect();
        return picture->grab().toImage().pixelColor(
            QPointF(frame.left() + frame.width() * 0.15, frame.top() + frame.height() * 0.15)
                .toPoint());
    };
    EXPECT_EQ(colourNearCorner(failed.get()), QColor::fromRgba(style::kCardBrokenFill));
    // The point 15% in from the top-left corner lies inside the rounded frame, where a failed
    // picture paints its broken fill and a waiting one leaves the pixel transparent.
    EXPECT_EQ(colourNearCorner(waiting.get()).alpha(), 0);
}

// --- texts ---------------------------------------------------------------------

TEST_F(UIUtilsTest, LineNumberCountsLaidOutLinesUpToTen) {
    // A short text is one line, and an explicit newline makes two.
    EXPECT_EQ(UIUtils::getLineNumber("카드", 300), 1);
    EXPECT_EQ(UIUtils::getLineNumber("a\nb", 300), 2);
    const QString twelveLines = QStringList(12, "line").join('\n');
    // Twelve lines are reported as 10, the cap.
    EXPECT_EQ(UIUtils::getLineNumber(twelveLines, 300), 10);
    const QString longName = QString("삼성카드 taptap O (탭탭 오) [신용카드] ").repeated(12);
    const int wide = UIUtils::getLineNumber(longName, 2000);
    const int narrow = UIUtils::getLineNumber(longName, 200);
    EXPECT_LT(wide, narrow);
    EXPECT_GT(narrow, 1);
    // At 20 pixels wide the long name wraps into more lines than the cap, so the result is also
    // 10.
    EXPECT_EQ(UIUtils::getLineNumber(longName, 20), 10);
}

TEST_F(UIUtilsTest, ErrorPanelWordsOnlineAndOffline) {
    struct Case {
        bool online;
        std::optional<QString> message;
        QString title, description;
    };
    // Offline, the wording replaces both title and description even when a message is passed.
    // Online, a given message becomes the title and the description stays generic.
    const Case cases[] = {
        {true, std::nullopt, "오류가 발생했습니다.", "잠시 후에 다시 시도해보세요."},
        {true, QString("카드를 불러오지 못했습니다."), "카드를 불러오지 못했습니다.",
         "잠시 후에 다시 시도해보세요."},
        {false, std::nullopt, "인터넷에 연결할 수 없습니다.",
         "연결 상태를 확인 후 다시 시도해주세요."},
        {false, QString("카드를 불러오지 못했습니다."), "인터넷에 연결할 수 없습니다.",
         "연결 상태를 확인 후 다시 시도해주세요."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        int retries = 0;
        std::unique_ptr<QWidget> panel(UIUtils::buildGlobalErrorWidget(
            [&] { ++retries; }, c.message.value_or(UIUtils::kDefaultErrorMessage), c.online));
        EXPECT_EQ(childText(panel.get(), "MessageTitle"), c.title);
        EXPECT_EQ(childText(panel.get(), "MessageDescription"), c.description);
        // Offline, the passed message must not appear in any label.
        EXPECT_FALSE(labelTexts(panel.get()).contains("카드를 불러오지 못했습니다.") && !c.online);
        panel->resize(400, 300);
        panel->show();
        // The link is looked up after show, so it has its laid-out size when the click lands at
        // its centre.
        auto* link = panel->findChild<TapArea*>("RetryLink");
        ASSERT_TRUE(link);
        EXPECT_TRUE(labelTexts(link).contains("다시 시도"));
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_EQ(retries, 1);
    }
}

// A connectivity service that reports no connection and ignores subscribers, so any check through
// it resolves as offline.
class OfflineConnectivity : public engine::ConnectivityService {
public:
    engine::ConnectionKind currentKind() const override { return engine::ConnectionKind::None; }
    void subscribe(std::function<void(engine::ConnectionKind)>) override {}
};

TEST_F(UIUtilsTest, ErrorPanelAsksTheReachabilityChecker) {
    // This overload reads the online state from the preferences object; the fixture's is online,
    // so the passed message becomes the title.
    std::unique_ptr<QWidget> online(UIUtils::buildGlobalErrorWidget(
        env.preferences(), [] {}, "사용자 메시지"));
    EXPECT_EQ(childText(online.get(), "MessageTitle"), "사용자 메시지");

    env.engine.add("ConnectivityPlusPlugin", std::make_shared<OfflineConnectivity>());
    // A second AppUtils over the engine now holding the offline plugin; its check is awaited
    // before building, so isOnline already reflects it.
    AppUtils offlinePreferences(env.boxes, AppServices(&env.engine));
    offlinePreferences.platformsUtils().check().waitForFinished();
    ASSERT_FALSE(offlinePreferences.platformsUtils().isOnline());
    std::unique_ptr<QWidget> offline(UIUtils::buildGlobalErrorWidget(
        offlinePreferences, [] {}, "사용자 메시지"));
    EXPECT_EQ(childText(offline.get(), "MessageTitle"), "인터넷에 연결할 수 없습니다.");
}

TEST_F(UIUtilsTest, MessagePanelEndsWithItsButtonOrAnEmptyBox) {
    std::unique_ptr<QWidget> plain(UIUtils::buildMessageWidget("제목", "설명"));
    EXPECT_EQ(childText(plain.get(), "MessageTitle"), "제목");
    EXPECT_EQ(childText(plain.get(), "MessageDescription"), "설명");
    auto* empty = plain->findChild<QWidget*>("MessageEmpty");
    ASSERT_TRUE(empty);
    // The trailing placeholder takes no space when there is no button.
    EXPECT_EQ(empty->maximumSize(), QSize(0, 0));

    auto* button = new QLabel("버튼");
    std::unique_ptr<QWidget> withButton(UIUtils::buildMessageWidget("제목", "설명", button));
    // The button is reparented into the panel, which then owns it and deletes it with itself.
    EXPECT_EQ(button->parentWidget(), withButton.get());
    EXPECT_FALSE(withButton->findChild<QWidget*>("MessageEmpty"));
    // The column is the same with or without a button: title, gap, description, gap, end.
    EXPECT_EQ(plain->layout()->count(), withButton->layout()->count());
}

TEST_F(UIUtilsTest, LabelRowShowsTheValueOrALoadingNote) {
    std::unique_ptr<QWidget> loaded(
        UIUtils::buildLabelAndDescriptionWidget("연회비", "1만원", true));
    // Rows are a fixed 25 pixels high.
    EXPECT_EQ(loaded->height(), 25);
    EXPECT_EQ(childText(loaded.get(), "RowLabel"), "연회비");
    EXPECT_EQ(childText(loaded.get(), "RowValue"), "1만원");
    EXPECT_FALSE(loaded->findChild<ProgressIndicator*>());
    // Narrower than its texts, a row keeps room between label and value, and the
    // value gives way (cut with "…" when painted) instead of widening the row.
    std::unique_ptr<QWidget> tight(UIUtils::buildLabelAndDescriptionWidget(
        "받은 혜택", "11,615원 할인, 3,326P 적립, 443M 적립", true));
    const auto* label = tight->findChild<QLabel*>("RowLabel");
    const auto* value = tight->findChild<QLabel*>("RowValue");
    // The test width is the label, an 8-pixel gap and half the value's preferred width, so the
    // value has to shrink to fit.
    const int narrow = label->sizeHint().width() + 8 + value->sizeHint().width() / 2;
    EXPECT_LE(tight->minimumSizeHint().width(), narrow);
    tight->resize(narrow, tight->height());
    tight->layout()->activate();
    // right() is inclusive, so the gap in pixels is the value's left minus the label's right minus
    // 1, which must be at least 8.
    EXPECT_GE(value->geometry().left() - label->geometry().right() - 1, 8);
    EXPECT_LE(value->geometry().right(), narrow - 1);
    // Only the painting is cut short; the label still holds the full text.
    EXPECT_EQ(value->text(), "11,615원 할인, 3,326P 적립, 443M 적립");

    std::unique_ptr<QWidget> loading(
        UIUtils::buildLabelAndDescriptionWidget("연회비", "1만원", false));
    EXPECT_EQ(childText(loading.get(), "RowLoading"), "데이터 로딩중..");
    // While loading, the value text appears in no label.
    EXPECT_FALSE(labelTexts(loading.get()).contains("1만원"));
    auto* indicator = loading->findChild<ProgressIndicator*>();
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->size(), QSize(8, 8));
    EXPECT_EQ(indicator->color(), QColor(0xCC, 0xCC, 0xCC));
}

TEST_F(UIUtilsTest, LoadingPanelTexts) {
    std::unique_ptr<QWidget> panel(UIUtils::buildLoadingIndicatorWidget());
    EXPECT_EQ(labelTexts(panel.get()),
              (QStringList{"데이터를 로딩중입니다.", "잠시만 기다려 주세요."}));
    auto* indicator = panel->findChild<ProgressIndicator*>();
    ASSERT_TRUE(indicator);
    // The loading panel's indicator uses a 3-pixel stroke, against the 2 used inside an empty card
    // picture.
    EXPECT_DOUBLE_EQ(indicator->strokeWidth(), 3);
}

// --- buttons and links -----------------------------------------------------------

QColor pixelAt(QWidget* widget, QPoint point) {
    return widget->grab().toImage().pixelColor(point);
}

TEST_F(UIUtilsTest, BigButtonUsesTheActionColourAndRunsItsAction) {
    env.showWindow();
    int presses = 0;
    QWidget* button =
        UIUtils::buildBigButton(env.preferences(), env.window.get(), [&] { ++presses; });
    button->resize(300, 40);
    button->show();
    EXPECT_EQ(button->height(), 40);
    EXPECT_TRUE(labelTexts(button).contains("내 카드 추가하기"));
    const QPoint inside(10, 20);
    EXPECT_EQ(pixelAt(button, inside), QColor(0x4C, 0xAF, 0x50));

    QTest::mousePress(button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(pixelAt(button, inside), QColor(0x81, 0xC7, 0x84));  // light primary while pressed
    QTest::mouseRelease(button, Qt::LeftButton, {}, inside);
    // The action runs once, on the release inside the button.
    EXPECT_EQ(presses, 1);

    // The button repaints in the new theme's colour at once, without being rebuilt.
    env.preferences().setThemeId(1);
    EXPECT_EQ(pixelAt(button, inside), QColor(0xCE, 0x2D, 0x27));
}

TEST_F(UIUtilsTest, MoreLinkIsRightAlignedAndRunsItsAction) {
    int taps = 0;
    std::unique_ptr<QWidget> row(UIUtils::buildRightCornerMoreButton([&] { ++taps; }, "카드상세"));
    row->resize(400, 30);
    row->show();
    auto* link = row->findChild<TapArea*>("MoreLink");
    ASSERT_TRUE(link);
    EXPECT_TRUE(labelTexts(link).contains("카드상세"));
    // The link's right edge coincides with the row's.
    EXPECT_EQ(link->geometry().right(), row->rect().right());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

// The press areas are Qt buttons: mouse, keys, focus and `clicked` are the
// button's; the ring and the names read aloud are as before.
TEST_F(UIUtilsTest, TapAreaPressesLikeAButtonAndLeavesArrowsToItsParent) {
    // A parent that records the keys it receives, to show which keys the area passes up.
    struct ArrowCatcher : QWidget {
        QList<int> keys;
        void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
    } parent;
    int taps = 0;
    auto* area = new TapArea([&] { ++taps; }, &parent);
    new QVBoxLayout(area);
    area->layout()->addWidget(makeLabel("다시 시도", 14, 400, 0xFF000000));
    QSignalSpy clicked(area, &QAbstractButton::clicked);
    parent.resize(200, 60);
    area->resize(120, 40);
    parent.show();
    // Focus events, and so the focus ring, need the active window.
    parent.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));

    QTest::mouseClick(area, Qt::LeftButton);
    QTest::mouseClick(area, Qt::RightButton);
    EXPECT_EQ(taps, 1) << "the left button only";
    // A press that leaves the area before its release is no tap.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(5, 5));
    // The area reports itself down from press until release, as a QAbstractButton does.
    EXPECT_TRUE(area->isDown());
    QTest::mouseMove(area, QPoint(150, 50));
    // Released at (150, 50), outside the 120×40 area, so no click is emitted and the action does
    // not run.
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(150, 50));
    EXPECT_EQ(taps, 1);

    // The clicks gave it focus by mouse, without the ring; Tab brings it in anew.
    area->clearFocus();
    // Focus given with the Tab reason brings the ring up, which the earlier mouse-given focus did
    // not.
    area->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(area->hasFocus());
    // The ring is looked up among the area's direct children only.
    auto* ring = area->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    QTest::keyClick(area, Qt::Key_Space);
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClick(area, Qt::Key_Enter);
    // Space, Return and Enter each click, giving 1 + 3 = 4 taps; the spy saw the same 4, the first
    // left click included.
    EXPECT_EQ(taps, 4);
    EXPECT_EQ(clicked.size(), 4);
    // Arrows scroll or move a selection above the area, not the focus.
    QTest::keyClick(area, Qt::Key_Down);
    QTest::keyClick(area, Qt::Key_Right);
    EXPECT_TRUE(area->hasFocus());
    // Both arrows reach the parent's keyPressEvent in order, and the focus stays on the area.
    EXPECT_EQ(parent.keys, (QList<int>{Qt::Key_Down, Qt::Key_Right}));
    EXPECT_EQ(taps, 4);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    // With no explicit name, the accessible name equals the label text inside the area.
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("다시 시도"));
    area->setAccessibleName(QStringLiteral("뒤로 가기"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("뒤로 가기"));
    // The accessible press action runs the same action, which brings taps to 5.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 5);
}

// --- frame, snack bar, web view ------------------------------------------------------

TEST_F(UIUtilsTest, ContentFrameCentresAColumnAtMost700Wide) {
    auto* child = new QWidget;
    std::unique_ptr<QWidget> box(UIUtils::getMaxWidthBox(child));
    // At 1000 wide the 700 column is centred with 150 on each side, and default margins of 15 at
    // the sides and 20 at top and bottom give x 165, width 670 and height 360. At 500 wide the
    // column is the full width minus 30.
    for (const auto& [width, expectedLeft, expectedWidth] :
         {std::tuple{1000, 150 + 15, 700 - 30}, std::tuple{500, 15, 500 - 30}}) {
        box->resize(width, 400);
        box->show();
        EXPECT_EQ(child->geometry(), QRect(expectedLeft, 20, expectedWidth, 400 - 40)) << width;
    }
    EXPECT_EQ(box->palette().color(QPalette::Window), QColor(0xF7, 0xF7, 0xF7));

    auto* listChild = new QWidget;
    std::unique_ptr<QWidget> list(UIUtils::getMaxWidthBox(listChild, QMargins(15, 0, 15, 0)));
    list->resize(800, 300);
    list->show();
    // With margins of 15, 0, 15, 0 at 800 wide: (800 − 700) / 2 = 50, plus 15 gives x 65, width
    // 670 and the full 300 height.
    EXPECT_EQ(listChild->geometry(), QRect(65, 0, 670, 300));
}

TEST_F(UIUtilsTest, SnackBarShowsAfterTheFrameInTheContextsWindow) {
    env.showWindow(new QWidget);
    // Two messages are queued; the first contains a newline and shows as two lines.
    UIUtils::showSnackBar(env.navigator, "첫째 줄\n둘째 줄");
    UIUtils::showSnackBar(env.navigator, "다음 메시지");
    // Not in the middle of the current frame: after it.
    EXPECT_FALSE(env.window->findChild<SnackBar*>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return env.window->findChild<SnackBar*>() != nullptr; }));
    auto* messenger = SnackBarMessenger::of(env.window.get());
    ASSERT_TRUE(messenger->current());
    EXPECT_EQ(messenger->current()->message(), "첫째 줄\n둘째 줄");
    // One message is shown and the second waits its turn.
    EXPECT_EQ(messenger->queuedCount(), 1);  // one at a time
    // The bar sits on the window's bottom edge across its full width.
    EXPECT_EQ(messenger->current()->geometry().bottom(), env.window->rect().bottom());
    EXPECT_EQ(messenger->current()->width(), env.window->width());
}

TEST_F(UIUtilsTest, SnackBarWithoutAContextIsDroppedAndOneWhoseWindowIsGoneToo) {
    QWidget other;
    other.show();
    // A message with no context is dropped.
    UIUtils::showSnackBar(nullptr, "버려지는 메시지");
    auto* closing = new QWidget;
    closing->show();
    UIUtils::showSnackBar(closing, "닫힌 창의 메시지");
    // The window is deleted before the queued show runs, so this message is dropped as well.
    delete closing;
    // Whatever was queued has run once the posted events are handled.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(other.findChild<SnackBar*>());
    // The unrelated window gets neither a bar nor a messenger.
    EXPECT_FALSE(other.findChild<SnackBarMessenger*>());
}

TEST_F(UIUtilsTest, OpenWebViewCompletesAtOnceAndShowsNothing) {
    env.showWindow(new QWidget);
    // The returned future is already finished when openWebView returns.
    QFuture<void> done = UIUtils::openWebView();
    EXPECT_TRUE(done.isFinished());
    // Nothing was left for after a frame.
    ASSERT_TRUE(quendra::testing::waitForFrameCallbacks(*env.window));
    // No page was pushed: the stack still holds only the root.
    EXPECT_EQ(env.navigator->depth(), 1);
    EXPECT_FALSE(env.window->findChild<SnackBar*>());
}

TEST_F(UIUtilsTest, TitleBarOfAPushedPageHasABackButtonThatPops) {
    // The route builder returns a page whose title bar shows the id after a fixed prefix.
    env.routes.setCardDetailPageBuilder([this](const QString& id) {
        auto* page = new QWidget;
        (new QVBoxLayout(page))->addWidget(new TitleBar(env.preferences(), "카드 " + id));
        return page;
    });
    auto* home = new QWidget;
    auto* homeBar = new TitleBar(env.preferences(), "홈");
    (new QVBoxLayout(home))->addWidget(homeBar);
    env.showWindow(home);
    // The root page has nothing to pop back to, so its bar has no back button.
    EXPECT_FALSE(homeBar->hasBackButton());

    // pushNamed resolves the card detail route through the builder set above.
    ASSERT_TRUE(env.navigator->pushNamed(env.routes.getCardDetailURLString("7")));
    auto* bar = env.navigator->currentWidget()->findChild<TitleBar*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->title(), "카드 7");
    EXPECT_TRUE(bar->hasBackButton());
    // Clicking the back button pops the pushed page, leaving depth 1 with home as the current
    // page.
    QTest::mouseClick(bar->findChild<TapArea*>("BackButton"), Qt::LeftButton);
    EXPECT_EQ(env.navigator->depth(), 1);
    EXPECT_EQ(env.navigator->currentWidget(), home);
}

}  // namespace
}  // namespace quendra
