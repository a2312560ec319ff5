// The my-card detail documents as served: their months of the documents'
// current year are moved to the year the server runs in, so that the app's
// month picker (September down to April of this year) finds data in any year.
#pragma once

#include <string>

#include "catalog.h"

namespace sample {

// The year whose months the documents hold for "this year".
constexpr int kDocumentsCurrentYear = 2026;
// The year before it, which the documents also hold and which stays as it is.
constexpr int kDocumentsPastYear = 2022;

// Rewrites, in place, every year-month key, period and approval time of
// kDocumentsCurrentYear to `year`. A year not after kDocumentsPastYear changes
// nothing: the two years would fall together.
void moveCurrentYear(Json& document, int year);

// The year of the server's local date.
int localYear();

}  // namespace sample
