/*
 * Turns a ThemeData into a QPalette and installs it on the whole application, together with the
 * theme's font family. paletteFor builds the palette without side effects, and apply installs it.
 */
#include "theme_applier.h"

#include <QApplication>
#include <QFont>

#include "style.h"

namespace quendra {

QPalette ThemeApplier::paletteFor(const ThemeData& theme) {
    QPalette palette;
    // The text roles use the fixed body text colour, not a theme colour. Only the background,
    // highlight, link and grey roles follow the theme.
    const QColor text = QColor::fromRgba(style::kBodyText);
    palette.setColor(QPalette::Window, theme.scaffoldBackground);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, theme.scaffoldBackground);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::ButtonText, text);
    // Selection and links share the theme's primary colour.
    palette.setColor(QPalette::Highlight, theme.primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, theme.primary);
    palette.setColor(QPalette::PlaceholderText, theme.greyPrimary);
    palette.setColor(QPalette::Mid, theme.greyPrimary);
    return palette;
}

void ThemeApplier::apply(const ThemeData& theme) {
    QApplication::setPalette(paletteFor(theme));
    // Starting from the current application font keeps its size and other settings; only the
    // families are replaced. The fallback family comes second, so the theme's family is tried
    // first.
    QFont font = QApplication::font();
    // Hangul comes from the CJK member of the family when Noto Sans lacks it.
    font.setFamilies({theme.fontFamily, QString::fromLatin1(style::kCjkFallbackFamily)});
    QApplication::setFont(font);
}

}  // namespace quendra
