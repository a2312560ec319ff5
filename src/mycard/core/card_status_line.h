// The one line under a card on the my-cards tab, from the card's selected
// month: how far it is from its next stage, a benefit cap it has used up, or
// the praise when neither holds. A card whose month did not load gets none.
#pragma once

#include <QDate>
#include <QString>

namespace quendra {

class MyCardModel;
class MyCardPerformanceModel;

struct CardStatusLine {
    enum class Kind {
        None,         // the card's month is not loaded
        BehindStage,  // "다음 구간까지 56,950원 · 3일 남음"
        CapUsedUp,    // "이번 달 편의점·카페 할인 한도를 다 썼어요"
        Praise,
    };
    Kind kind = Kind::None;
    QString text;

    // today decides whether the month is still running (days left) or over.
    static CardStatusLine of(const MyCardModel& card, QDate today);
    // "생활 영역 할인 통합한도" -> "생활 영역 할인": the name of a cap without its
    // own word for cap, so that "한도" is said once.
    static QString capName(const QString& limitDescription);
    // The last day that counts for the month "yyyyMM": the end of the period
    // its performance states, else the calendar month's last day.
    static QDate lastDay(const MyCardPerformanceModel& performance, const QString& yearMonth);
};

}  // namespace quendra
