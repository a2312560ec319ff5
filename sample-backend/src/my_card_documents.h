// The my-card detail documents as served: their months of the documents'
// current year are moved to the year the server runs in (from August; the year
// before until then, as the app reads no month after next month), so that the
// app's month picker (September down to April of this year) finds data.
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

// The year of the server's local date, or the year before until August: the
// newest year whose September is not after next month.
int localYear();

}  // namespace sample
