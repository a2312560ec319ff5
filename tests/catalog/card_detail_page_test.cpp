/*
 * Tests CardDetailPage and its helpers: breakLongCardName, launchCardPage, the empty loading look,
 * a card with few data, back-end texts that look like markup, a card loaded from the sample back
 * end, the error panel with retry, and the page ignoring states for other cards.
 * ScriptedDetailBloc lets a test push states without a back end, and UrlCatcher records the
 * addresses that would be opened. Widgets are found by object name, so these names and the order
 * of the row labels are part of what is tested.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include "api_manager.h"
#include "card_detail_bloc.h"
#include "card_detail_page.h"
#include "card_image.h"
#include "card_repository.h"
#include "catalog_test_support.h"
#include "shared_widgets.h"
#include "support/json_dom_support.h"

using namespace quendra;
using namespace quendra::catalog_testing;

namespace {

// A detail controller whose states a test can set directly.
class ScriptedDetailBloc : public CardDetailBloc {
public:
    // Built with a null repository and driven only through show().
    ScriptedDetailBloc() : CardDetailBloc(nullptr) {}
    // Exposes the protected emitState so that a test can set any state.
    void show(std::shared_ptr<const CardDetailState> state) { emitState(std::move(state)); }
};

// Takes the addresses handed to the URL launcher instead of opening them.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // URL handlers are process-wide, so while a catcher exists, http and https opens reach its
    // open slot instead of a browser. The destructor removes them so later tests are unaffected.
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
    return CardModel::fromJson(SharedJson::parse(json));
}

QString labelText(QWidget* root, const char* name) {
    auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Follows findChildren order, which the tests take as fee, brands, minimum spend, issue state.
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

// At width 2000 the name is unchanged. At width 40 a line break goes before "(" and before "[",
// and the space stays at each line's end. A long name without brackets is never broken, even at
// width 20.
TEST(CardNameBreakTest, ALongNameBreaksBeforeTheParenthesisAndTheBracket) {
    const QString name = QStringLiteral("카드이름 (가족) [특별]");
    EXPECT_EQ(breakLongCardName(name, 2000), name);
    EXPECT_EQ(breakLongCardName(name, 40), QStringLiteral("카드이름 \n(가족) \n[특별]"));
    EXPECT_EQ(breakLongCardName(QStringLiteral("아주 긴 카드 이름"), 20),
              QStringLiteral("아주 긴 카드 이름"));
}

// A rejected address fails the future with "Could not launch " followed by the address, so an
// empty address leaves only the prefix. The empty, file and relative addresses never reach the
// handler, while the https one passes and is handed over once.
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

// Before any state arrives, the page shows the empty card: no name, the homepage button text, four
// empty rows, no benefits, and an image with a transparent border in the NoAddress phase.
TEST_F(CardDetailPageTest, TheLoadingLookShowsTheEmptyCard) {
    ScriptedDetailBloc bloc;
    CardDetailPage page(bloc, store.screens(), QStringLiteral("KB_00100_00"));
    page.resize(420, 800);
    page.show();
    EXPECT_TRUE(page.shownCard().qdCardName.isEmpty());
    EXPECT_EQ(labelText(page.body(), "CardPageButtonText"), QStringLiteral("카드 홈페이지"));
    EXPECT_EQ(rowValues(page.body()), QStringList({"", "", "", ""}));
    EXPECT_TRUE(page.body()->findChildren<QWidget*>(QStringLiteral("BenefitItem")).isEmpty());
    auto* image = page.body()->findChild<CardImageWidget*>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->imageLayout().transparentBorder);
    EXPECT_EQ(image->phase(), CardImageWidget::Phase::NoAddress);
}

// A card with an empty page URL and no issue data keeps the homepage button text and an empty
// fourth row.
TEST_F(CardDetailPageTest, ACardWithoutIssueDataAndBenefits) {
    ScriptedDetailBloc bloc;
    CardDetailPage page(bloc, store.screens(), QStringLiteral("X1"));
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
    // The empty card_page_url means the click must open nothing.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(catcher.opened.isEmpty());
}

class MarkupTextTest : public CardDetailPageTest,
                       public ::testing::WithParamInterface<const char*> {};

// Texts of the back-end that look like markup are shown as they are.
TEST_P(MarkupTextTest, BackEndTextsAreShownLiterally) {
    // The same text goes into six fields, including the brand list, given as a single string.
    const std::string text = GetParam();
    Json benefit = Json::object();
    benefit["benefit_category"] = text;
    benefit["benefit_summary_simple"] = text;
    benefit["benefit_category_details"] = text;
    benefit["benefit_content_simple"] = text;
    Json card = Json::object();
    card["qd_card_id"] = "M1";
    card["qd_card_name"] = text;
    card["title_benefit_summary"] = text;
    card["annual_fee_summary_info"] = {{"brand_list", text}};
    card["benefit_summary_info"] = {{"benefit_summary_info_list", Json::array({Json::object()})}};
    card["benefit_detail_info"] = {{"benefit_summary_info_list", Json::array({benefit})}};

    ScriptedDetailBloc bloc;
    CardDetailPage page(bloc, store.screens(), QStringLiteral("M1"));
    page.resize(900, 800);
    page.show();
    bloc.show(std::make_shared<const CardDetailStateDataLoaded>(
        CardModel::fromJson(quendra::testing::dom(card))));
    ASSERT_EQ(page.shownCard().qdCardId, QStringLiteral("M1"));

    const QString literal = QString::fromStdString(text);
    QStringList shown;
    // Every label that shows the text must be plain text, so Qt neither renders tags nor loads the
    // image in the second case.
    for (QLabel* label : page.body()->findChildren<QLabel*>()) {
        if (!label->text().contains(literal)) continue;
        shown << label->text();
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    // Name, summary, brand, benefit category, summary and description.
    EXPECT_EQ(shown.size(), 6) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains(literal));
    // At least one label joins two of the fields with a space.
    EXPECT_TRUE(shown.contains(literal + QLatin1Char(' ') + literal));
}

// Bold tags, an image tag pointing at a local file, and an entity that rich text would decode.
INSTANTIATE_TEST_SUITE_P(Texts, MarkupTextTest,
                         ::testing::Values("<b>굵게</b>", "<img src=\"file:///etc/hostname\">",
                                           "&lt;"));

// The whole path runs through APIManager, CardRepository and the real bloc. Expectations come from
// the loaded card's own getters, so no sample data is written into the test. The button text
// follows canIssue(), and a click opens the page address only when it starts with http.
TEST_F(CardDetailPageTest, ALoadedCardShowsItsRowsBenefitsAndOpensItsPage) {
    SampleBackend backend;
    APIManager api(settingsFor(backend.baseUrl()), store.cache);
    auto repository = std::make_shared<CardRepository>(api, store.search);
    CardDetailBloc bloc(repository);
    CardDetailPage page(bloc, store.screens(), QStringLiteral("KB_00100_00"));
    page.resize(900, 800);
    page.show();
    bloc.add<CardDetailEventCardSelected>(QStringLiteral("KB_00100_00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.shownCard().qdCardName.isEmpty(); }, 15000));
    const CardModel& card = page.shownCard();
    EXPECT_EQ(labelText(page.body(), "CardName"), card.qdCardName);
    EXPECT_EQ(rowValues(page.body()),
              QStringList({card.getFormattedDomesticMembershipFee(),
                           card.getGlobalMembershipBrand().join(", "),
                           card.getFormattedMinimumCostToGetBenefit(), card.getIssueState()}));
    EXPECT_EQ(labelText(page.body(), "CardPageButtonText"),
              card.canIssue() ? QStringLiteral("카드 신청") : QStringLiteral("카드 홈페이지"));
    EXPECT_EQ(page.body()->findChildren<QWidget*>(QStringLiteral("BenefitItem")).size(),
              card.benefits.size());

    UrlCatcher catcher;
    QTest::mouseClick(page.body()->findChild<TapArea*>(QStringLiteral("CardPageButton")),
                      Qt::LeftButton);
    if (card.cardPageUrl().startsWith(QLatin1String("http"))) {
        EXPECT_EQ(catcher.opened, QList<QUrl>({QUrl(card.cardPageUrl())}));
    } else {
        EXPECT_TRUE(catcher.opened.isEmpty());
    }
}

// Nothing listens on the port at first, so both requests fail. A failure for another card keeps
// the loading look, and a failure for the page's own card shows the error panel.
TEST_F(CardDetailPageTest, RetryAsksForThePagesOwnCard) {
    const int port = unusedPort();
    APIManager api(settingsFor(QStringLiteral("http://127.0.0.1:%1/proxy/card").arg(port)),
                   store.cache);
    auto repository = std::make_shared<CardRepository>(api, store.search);
    CardDetailBloc bloc(repository);
    StateRecorder<CardDetailBloc> recorder(bloc);
    CardDetailPage page(bloc, store.screens(), QStringLiteral("KB_00107_00"));
    page.resize(420, 800);
    page.show();
    // Another card's request failed: not this page's error, it keeps the loading look.
    bloc.add<CardDetailEventCardSelected>(QStringLiteral("KB_00100_00"));
    ASSERT_TRUE(recorder.waitForCount(2));
    EXPECT_FALSE(page.isShowingError());
    EXPECT_TRUE(page.shownCard().qdCardName.isEmpty());
    // Its own request failed: the error panel with the retry link.
    bloc.add<CardDetailEventCardSelected>(QStringLiteral("KB_00107_00"));
    ASSERT_TRUE(recorder.waitForCount(4));
    ASSERT_TRUE(page.isShowingError());

    // The back end is started on the same port, so the APIManager's existing base URL now reaches
    // it.
    SampleBackend revived({}, port);
    auto* retry = page.body()->findChild<TapArea*>(QStringLiteral("RetryLink"));
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    // Eight states in all means the retry led to a reload, and the card shown is the page's own
    // one.
    ASSERT_TRUE(recorder.waitForCount(8));
    EXPECT_FALSE(page.isShowingError());
    EXPECT_EQ(page.shownCard().qdCardId, QStringLiteral("KB_00107_00"));
}

class PreviousCardTest : public CardDetailPageTest,
                         public ::testing::WithParamInterface<const char*> {};

// Opened after another card (loaded or failed), the page shows the loading look
// until its own card arrives, never the other card or its error.
TEST_P(PreviousCardTest, TheLoadingLookUntilTheOwnCardArrives) {
    SampleBackend backend;
    APIManager api(settingsFor(backend.baseUrl()), store.cache);
    auto repository = std::make_shared<CardRepository>(api, store.search);
    CardDetailBloc bloc(repository);
    bloc.add<CardDetailEventCardSelected>(QString::fromLatin1(GetParam()));
    // Waits until the bloc leaves Initialized, whether by loading or by failing.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !dynamic_cast<const CardDetailStateInitialized*>(bloc.state().get()); },
        15000));

    const QString own = QStringLiteral("KB_00107_00");
    // As the card-detail route does: the selection first, then the page.
    bloc.add<CardDetailEventCardSelected>(own);
    CardDetailPage page(bloc, store.screens(), own);
    page.resize(420, 800);
    page.show();
    QStringList seen;
    // Records "error" or the shown card id once now and again on each state change. After
    // removeDuplicates, which keeps first occurrences, only the empty card's id and then the
    // page's own id may appear.
    const auto look = [&] {
        seen << (page.isShowingError() ? QStringLiteral("error") : page.shownCard().qdCardId);
    };
    look();
    // The page is the context object, so the connection ends when the page is destroyed.
    QObject::connect(&bloc, &BlocBase::stateChanged, &page, look);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.shownCard().qdCardId == own; }, 15000));
    seen.removeDuplicates();
    EXPECT_EQ(seen, QStringList({CardModel::getEmptyCard().qdCardId, own}));
}

INSTANTIATE_TEST_SUITE_P(Previous, PreviousCardTest,
                         ::testing::Values("KB_00100_00", "XX_00000_00"));

}  // namespace

#include "card_detail_page_test.moc"
