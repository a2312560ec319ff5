#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include "backend/api_manager.h"
#include "catalog/card_detail_bloc.h"
#include "catalog/card_detail_page.h"
#include "catalog/card_repository.h"
#include "catalog_test_support.h"
#include "ui/card_image.h"
#include "ui/shared_widgets.h"

using namespace quendra;
using namespace quendra::catalog_testing;

namespace {

// A detail controller whose states a test can set directly.
class ScriptedDetailBloc : public CardDetailBloc {
public:
    ScriptedDetailBloc() : CardDetailBloc(nullptr) {}
    void show(std::shared_ptr<const CardDetailState> state) { emitState(std::move(state)); }
};

// Takes the addresses handed to the URL launcher instead of opening them.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    ~UrlCatcher() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

CardModel cardFrom(const char* json) {
    return CardModel::fromJson(Json::parse(json));
}

QString labelText(QWidget* root, const char* name) {
    auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

QStringList rowValues(QWidget* root) {
    QStringList values;
    for (auto* label : root->findChildren<QLabel*>(QStringLiteral("RowValue"))) {
        values << label->text();
    }
    return values;
}

class CardDetailPageTest : public ::testing::Test {
protected:
    FreshStore store;
};

TEST(CardNameBreakTest, ALongNameBreaksBeforeTheParenthesisAndTheBracket) {
    const QString name = QStringLiteral("카드이름 (가족) [특별]");
    EXPECT_EQ(breakLongCardName(name, 2000), name);
    EXPECT_EQ(breakLongCardName(name, 40), QStringLiteral("카드이름 \n(가족) \n[특별]"));
    EXPECT_EQ(breakLongCardName(QStringLiteral("아주 긴 카드 이름"), 20),
              QStringLiteral("아주 긴 카드 이름"));
}

TEST(CardPageLaunchTest, OnlyWebAddressesReachTheLauncher) {
    UrlCatcher catcher;
    const auto failure = [](const QString& address) -> std::string {
        try {
            launchCardPage(address).waitForFinished();
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    };
    EXPECT_EQ(failure(QString()), "Could not launch ");
    EXPECT_EQ(failure(QStringLiteral("file:///etc/passwd")), "Could not launch file:///etc/passwd");
    EXPECT_EQ(failure(QStringLiteral("/card-pages/1")), "Could not launch /card-pages/1");
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_EQ(failure(QStringLiteral("https://example.com/apply")), "");
    EXPECT_EQ(catcher.opened, QList<QUrl>({QUrl("https://example.com/apply")}));
}

TEST_F(CardDetailPageTest, TheLoadingLookShowsTheEmptyCard) {
    ScriptedDetailBloc bloc;
    CardDetailPage page(bloc, QStringLiteral("KB_00100_00"));
    page.resize(420, 800);
    page.show();
    EXPECT_TRUE(page.shownCard().qdCardName.isEmpty());
    EXPECT_EQ(labelText(page.body(), "CardPageButtonText"), QStringLiteral("카드 홈페이지"));
    EXPECT_EQ(rowValues(page.body()), QStringList({"", "", "", ""}));
    EXPECT_TRUE(page.body()->findChildren<QWidget*>(QStringLiteral("BenefitItem")).isEmpty());
    auto* image = page.body()->findChild<CardImageWidget*>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->imageLayout().transparentBorder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->phase() == CardImageWidget::Phase::Failed; }));
}

TEST_F(CardDetailPageTest, ACardWithoutIssueDataAndBenefits) {
    ScriptedDetailBloc bloc;
    CardDetailPage page(bloc, QStringLiteral("X1"));
    page.resize(220, 800);  // the name cannot fit in 220 - 140
    page.show();
    bloc.show(std::make_shared<const CardDetailStateDataLoaded>(cardFrom(
        R"({"qd_card_id": "X1", "qd_card_name": "아주 긴 이름의 스페셜 에디션 카드 (가족) [특별]",
            "title_benefit_summary": "요약", "card_page_url": "", "qd_card_company": "현대카드"})")));
    EXPECT_EQ(page.shownCard().qdCardId, QStringLiteral("X1"));
    EXPECT_EQ(labelText(page.body(), "CardPageButtonText"), QStringLiteral("카드 홈페이지"));
    EXPECT_EQ(rowValues(page.body()).value(3), QString());
    EXPECT_EQ(labelText(page.body(), "CardSummary"), QStringLiteral("요약"));
    // Narrow screen: the name is broken before "(" and "[".
    EXPECT_EQ(labelText(page.body(), "CardName"),
              QStringLiteral("아주 긴 이름의 스페셜 에디션 카드 \n(가족) \n[특별]"));
    EXPECT_TRUE(page.body()->findChildren<QWidget*>(QStringLiteral("BenefitItem")).isEmpty());
    // An empty page address opens nothing.
    UrlCatcher catcher;
    auto* button = page.body()->findChild<TapArea*>(QStringLiteral("CardPageButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(CardDetailPageTest, ALoadedCardShowsItsRowsBenefitsAndOpensItsPage) {
    SampleBackend backend;
    APIManager api(settingsFor(backend.baseUrl()));
    auto repository = std::make_shared<CardRepository>(api, SearchContextManager::instance());
    CardDetailBloc bloc(repository);
    CardDetailPage page(bloc, QStringLiteral("KB_00100_00"));
    page.resize(900, 800);
    page.show();
    bloc.add<CardDetailEventCardSelected>(QStringLiteral("KB_00100_00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.shownCard().qdCardName.isEmpty(); }, 15000));
    const CardModel& card = page.shownCard();
    EXPECT_EQ(labelText(page.body(), "CardName"), card.qdCardName);
    EXPECT_EQ(rowValues(page.body()),
              QStringList({card.getFormattedDomesticMembershipFee(),
                           card.getGlobalMembershipBrand().join(", "),
                           card.getFormattedMinimumCostToGetBenefit(), card.getIssuteState()}));
    EXPECT_EQ(labelText(page.body(), "CardPageButtonText"),
              card.canIssue() ? QStringLiteral("카드 신청") : QStringLiteral("카드 홈페이지"));
    EXPECT_EQ(page.body()->findChildren<QWidget*>(QStringLiteral("BenefitItem")).size(),
              card.benefits.size());

    UrlCatcher catcher;
    QTest::mouseClick(page.body()->findChild<TapArea*>(QStringLiteral("CardPageButton")),
                      Qt::LeftButton);
    if (card.cardPageUrl.startsWith(QLatin1String("http"))) {
        EXPECT_EQ(catcher.opened, QList<QUrl>({QUrl(card.cardPageUrl)}));
    } else {
        EXPECT_TRUE(catcher.opened.isEmpty());
    }
}

TEST_F(CardDetailPageTest, RetryAsksForThePagesOwnCard) {
    const int port = unusedPort();
    APIManager api(settingsFor(QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(port)));
    auto repository = std::make_shared<CardRepository>(api, SearchContextManager::instance());
    CardDetailBloc bloc(repository);
    StateRecorder<CardDetailBloc> recorder(bloc);
    CardDetailPage page(bloc, QStringLiteral("KB_00107_00"));
    page.resize(420, 800);
    page.show();
    // An earlier request for another card failed: the page shows the error.
    bloc.add<CardDetailEventCardSelected>(QStringLiteral("KB_00100_00"));
    ASSERT_TRUE(recorder.waitForCount(2));
    ASSERT_TRUE(page.isShowingError());

    SampleBackend revived({}, port);
    auto* retry = page.body()->findChild<TapArea*>(QStringLiteral("RetryLink"));
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(recorder.waitForCount(6));
    EXPECT_FALSE(page.isShowingError());
    EXPECT_EQ(page.shownCard().qdCardId, QStringLiteral("KB_00107_00"));
}

}  // namespace

#include "card_detail_page_test.moc"
