// The second start-up yardstick: a plain Qt window that shows what the
// catalogue's first frame shows in kind — a title, a search field and twelve
// two-line rows of Korean card names and benefits — so it loads the same CJK
// font faces: the regular one, and the bold one of the catalogue's title and
// option names. It quits right after its first frame is painted, as
// `Quendra --exit-after-first-frame` does, and marks the same trace steps.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "first_frame_window.h"
#include "startup_trace.h"

namespace {

using quendra::engine::StartupTrace;

struct Row {
    const char* name;
    const char* benefit;
};

// Names and benefit lines of the kind the catalogue's first page lists.
constexpr Row kRows[] = {
    {"신한카드 Deep Dream", "전 가맹점 0.7% 적립, 자주 쓰는 영역 최대 3.5%"},
    {"삼성카드 taptap O", "커피·편의점 30% 할인, 대중교통 10% 할인"},
    {"현대카드 ZERO Edition2", "국내외 가맹점 0.8% 할인, 전월실적 조건 없음"},
    {"KB국민 톡톡D 카드", "온라인 쇼핑 10% 할인, 배달앱 5% 할인"},
    {"롯데카드 LOCA 365", "생활요금 자동납부 10% 할인, 월 최대 2만원"},
    {"우리카드 카드의정석 EVERY", "온라인 간편결제 1% 할인, 통신요금 5천원"},
    {"하나카드 MULTI Any", "주유 리터당 60원 할인, 편의점 5% 할인"},
    {"NH농협 zgm.the S", "대형마트 5% 할인, 영화 3천원 할인"},
    {"IBK기업 일상의기쁨", "카페·베이커리 20% 할인, 대중교통 10% 할인"},
    {"카카오페이 APEACH 카드", "카카오페이 결제 2% 적립, 구독 서비스 10%"},
    {"SC제일은행 디지털 삼성카드", "간편결제 1.5% 할인, 해외 이용 1% 적립"},
    {"BC 바로 에어 플러스", "1,000원당 1.5마일 적립, 공항 라운지 무료"},
};

}  // namespace

int main(int argc, char** argv) {
    StartupTrace::mark("host main entered");
    QApplication app(argc, argv);
    StartupTrace::mark("QApplication made");
    // The same families as the app's theme, so the same faces are loaded.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK KR")});
    QApplication::setFont(font);
    FirstFrameWindow window;
    window.setWindowTitle(QStringLiteral("카드정보 '퀜드라'"));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* title = new QLabel(QStringLiteral("카드 검색"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    auto* field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("카드 이름이나 혜택을 입력하세요"));
    layout->addWidget(field);
    auto* list = new QListWidget;
    for (const Row& row : kRows)
        list->addItem(QString::fromUtf8(row.name) + u'\n' + QString::fromUtf8(row.benefit));
    layout->addWidget(list);
    window.setCentralWidget(content);
    window.resize(800, 720);
    window.show();
    StartupTrace::mark("window shown");
    return QApplication::exec();
}
