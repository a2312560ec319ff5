// The way in which the my-card controllers reach the user's cards: it reads the
// back-end's sample list and monthly documents into MyCardModels. Created once
// by the application root.
#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <memory>

class QObject;

namespace quendra {

class APIManager;
class MyCardModel;

class MyCardRepository {
public:
    explicit MyCardRepository(APIManager& api);
    virtual ~MyCardRepository() = default;
    MyCardRepository(const MyCardRepository&) = delete;
    MyCardRepository& operator=(const MyCardRepository&) = delete;

    // The user's cards in list order; virtual so controllers can be tested
    // against a scripted repository.
    virtual QFuture<QList<std::shared_ptr<MyCardModel>>> loadMyCard();
    // Reads the card's monthly data into it; completes with the same card.
    virtual QFuture<std::shared_ptr<MyCardModel>> getMyCardDetail(
        std::shared_ptr<MyCardModel> card);
    // getMyCardDetail keeping the card's loading flags, continued on context's
    // thread: completes with the failure's text, empty when the card was read.
    QFuture<QString> readDetailInfo(const std::shared_ptr<MyCardModel>& card, QObject* context);

protected:
    APIManager& api_;
};

}  // namespace quendra
