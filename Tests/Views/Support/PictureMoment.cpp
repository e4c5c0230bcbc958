// The view tests' sample lives at one fixed moment, and their pictures show it as now: a picture
// of the sample comes out the same on any day.

#include "Gallery.h"

#include "Model/PreviewData.h"

#include <gtest/gtest.h>

namespace corvane::test {

namespace {

class PictureMoment : public ::testing::Environment {
public:
    void SetUp() override {
        const QDateTime moment(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
        PreviewData::fixNow(moment);
        setPictureNow(moment);
    }
};

[[maybe_unused]] const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new PictureMoment);

} // namespace

} // namespace corvane::test
