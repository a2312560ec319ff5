// Style constants of the application frame.
#pragma once

#include <QRgb>

namespace quendra::style {

constexpr QRgb kBodyText = 0xDD000000;  // black, 87 %
constexpr char kCjkFallbackFamily[] = "Noto Sans CJK KR";
constexpr char kWindowTitle[] = "카드정보 '퀜드라'";

}  // namespace quendra::style
