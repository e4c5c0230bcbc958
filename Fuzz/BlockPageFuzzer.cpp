// What the block-page service inside the tunnel answers is outside input: any bytes end in a
// response and its list of recent blocks, or in the client's one failure, never in a crash or
// another exception.

#include "Tunnel/BlockPage.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

using namespace corvane;

namespace {

[[noreturn]] void fault(const char* what, const QByteArray& detail) {
    std::fprintf(stderr, "%s %s\n", what, detail.constData());
    std::abort();
}

// As recentBlocks() reads an answer: the response, then its body for a 200.
void readAnswer(const QByteArray& bytes) {
    try {
        const BlockPage::Response response = BlockPage::parseResponse(bytes);
        if (response.status != 200)
            return;
        const QList<RecentBlock> blocks = BlockPage::decodeRecentBlocks(response.body);
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            if (!blocks[i].blockedAt.isValid())
                fault("a block without a time:", bytes);
            if (i > 0 && blocks[i - 1].blockedAt < blocks[i].blockedAt)
                fault("blocks out of order:", bytes);
        }
    } catch (const BlockPage::Failure&) {
    }
}

// The same bytes as a body alone.
void readBody(const QByteArray& bytes) {
    try {
        (void)BlockPage::decodeRecentBlocks(bytes);
    } catch (const BlockPage::Failure&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readAnswer(bytes);
    readBody(bytes);
    (void)BlockPage::parseBlockTime(QString::fromUtf8(bytes));
    return 0;
}
