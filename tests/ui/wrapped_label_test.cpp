/*
 * Checks that WrappedLabel wraps text the way a word-wrapping QLabel does. It compares
 * heightForWidth with a QLabel reference and checks that narrower widths add lines. It also checks
 * that the drawn ink fits the reported height, that a run with no spaces still wraps while the
 * size hints stay small, and that a new text or font changes the layout. The helpers build the
 * reference label and count the inked pixel rows of a rendering.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "shared_widgets.h"
#include "wrapped_label.h"

using namespace quendra;

namespace {

constexpr QRgb kInk = 0xff000000;
constexpr int kTextSize = 15;

const QString kSentence = QStringLiteral(
    "국내 가맹점 이용 시 0.7% 적립, 커피 전문점 10% 할인, 대중교통 이용 금액의 5% 청구 할인");

// Builds the reference from makeLabel with the same arguments the tests pass to makeWrappedLabel,
// then turns on word wrap, so any height difference comes from WrappedLabel alone. The caller owns
// the returned label; the tests hold it in a unique_ptr.
QLabel* plainWrappedQLabel(const QString& text) {
    QLabel* label = makeLabel(text, kTextSize, 400, kInk);
    label->setWordWrap(true);
    return label;
}

// Rows of ink in a rendering of the label: the text's lines, top to bottom.
int inkedRows(QWidget& label, int width, int height) {
    // Resizing first makes the rendering use the width under test, and the image takes the label's
    // size after the resize.
    label.resize(width, height);
    QImage image(label.size(), QImage::Format_ARGB32);
    // The white background stays above the gray threshold of 128, so only the drawn text counts as
    // ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    label.render(&painter);
    painter.end();
    int rows = 0;
    // Each row counts at most once, on its first dark pixel, so blank gaps between lines add
    // nothing and the result is the number of inked rows, not the span from the first to the last.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

}  // namespace

TEST(WrappedLabelTest, TakesTheHeightAQLabelTakesForTheSameText) {
    struct Case {
        const char* name;
        QString text;
        int width;
    };
    // Covers a single line, one sentence wrapped at two widths, and explicit line feeds that force
    // breaks.
    const Case cases[] = {
        {"one short line", QStringLiteral("혜택"), 300},
        {"a sentence that wraps", kSentence, 160},
        {"the same sentence wider", kSentence, 420},
        {"line feeds", QStringLiteral("카드이름 \n(가족) \n[특별]"), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QLabel> reference(plainWrappedQLabel(c.text));
        std::unique_ptr<WrappedLabel> label(makeWrappedLabel(c.text, kTextSize, 400, kInk));
        EXPECT_EQ(label->heightForWidth(c.width), reference->heightForWidth(c.width));
        EXPECT_EQ(label->text(), c.text);
        EXPECT_TRUE(label->wordWrap());
    }
}

TEST(WrappedLabelTest, ShorterWidthsGiveMoreLinesAndTheLinesAreDrawn) {
    std::unique_ptr<WrappedLabel> label(makeWrappedLabel(kSentence, kTextSize, 400, kInk));
    std::unique_ptr<WrappedLabel> word(
        makeWrappedLabel(QStringLiteral("혜택"), kTextSize, 400, kInk));
    // A single word at width 2000 gives the height of one line, and the sentence at the same width
    // must match it, so the sentence fits on one line there.
    const int oneLine = word->heightForWidth(2000);
    const int wide = label->heightForWidth(2000);
    const int narrow = label->heightForWidth(120);
    EXPECT_EQ(wide, oneLine);
    // At width 120 the sentence needs at least three lines.
    EXPECT_GE(narrow, 3 * oneLine);
    // Asked again at the first width, it gives the first answer.
    EXPECT_EQ(label->heightForWidth(2000), wide);
    // Ink reaches down to the last line, none beyond the text's height.
    const int inked = inkedRows(*label, 120, narrow);
    // More than half of the rows carry ink, so the glyphs are spread over every line and not
    // packed into the top one.
    EXPECT_GT(inked, narrow / 2);
    EXPECT_EQ(inkedRows(*label, 120, narrow + 40), inked);
}

TEST(WrappedLabelTest, AWordLongerThanTheWidthBreaksInsideInsteadOfLeavingTheLabel) {
    const QString word(400, QChar(0xAC00));  // 가가가…, no space to break at
    std::unique_ptr<WrappedLabel> label(makeWrappedLabel(word, kTextSize, 400, kInk));
    // The line height comes from the label's own font, so the bound tracks whatever font
    // makeWrappedLabel sets.
    const int lineHeight = QFontMetrics(label->font()).height();
    // Four hundred characters with no break point must still wrap at width 200, into at least ten
    // lines.
    EXPECT_GE(label->heightForWidth(200), 10 * lineHeight);
    // The minimum width stays that of a short word, not the whole text.
    EXPECT_LE(label->minimumSizeHint().width(),
              QFontMetrics(label->font()).averageCharWidth() * 24);
    EXPECT_LE(label->sizeHint().width(), QFontMetrics(label->font()).averageCharWidth() * 84);
}

TEST(WrappedLabelTest, ANewTextOrFontIsLaidOutAnew) {
    std::unique_ptr<WrappedLabel> label(
        makeWrappedLabel(QStringLiteral("혜택"), kTextSize, 400, kInk));
    const int oneLine = label->heightForWidth(160);
    label->setText(kSentence);
    const int sentence = label->heightForWidth(160);
    EXPECT_GT(sentence, oneLine);
    // Doubling the text size at the same width must add height, so a font change is not hidden
    // behind the old layout.
    label->setFont(textFont(kTextSize * 2, 400));
    EXPECT_GT(label->heightForWidth(160), sentence);
}
