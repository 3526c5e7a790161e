// The scratch allocator: alignment, marks, nested release, the exact end of the arena and the
// two failure messages. Every test leaves the arena empty, so the first mark is the arena start.
#include "app/scratch.h"
#include "tests/support/message_catcher.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

enum Op { ALLOC, FREE_TO };

// ALLOC arg bytes must return the mark of the case plus expect; FREE_TO releases to the address
// returned by step arg.
struct Step {
    Op op;
    size_t arg;
    long expect;
};

struct Case {
    const char *name;
    std::vector<Step> steps;
    std::vector<std::string> messages;
};

long offsetFrom(void *base, void *p)
{
    return (long)((unsigned char *)p - (unsigned char *)base);
}

const long END = (long)VORT_SCRATCH_BYTES;

const std::vector<Case> cases = {
    {"zero twice gives the same mark", {{ALLOC, 0, 0}, {ALLOC, 0, 0}}, {}},
    {"one byte then one byte are 16 apart", {{ALLOC, 1, 0}, {ALLOC, 1, 16}, {ALLOC, 0, 32}}, {}},
    {"a mark after an odd size is aligned", {{ALLOC, 17, 0}, {ALLOC, 0, 32}, {ALLOC, 0, 32}}, {}},
    {"nested release returns exactly to each mark",
     {{ALLOC, 0, 0}, {ALLOC, 100, 0}, {ALLOC, 0, 112}, {ALLOC, 5, 112}, {ALLOC, 7, 128},
      {FREE_TO, 2, 0}, {ALLOC, 0, 112}, {FREE_TO, 0, 0}, {ALLOC, 0, 0}},
     {}},
    {"release to the current top is silent", {{ALLOC, 0, 0}, {FREE_TO, 0, 0}, {ALLOC, 0, 0}}, {}},
    {"release below the top is silent", {{ALLOC, 0, 0}, {ALLOC, 64, 0}, {FREE_TO, 0, 0}, {ALLOC, 0, 0}}, {}},
    {"release above the top is reported and still moves the top",
     {{ALLOC, 0, 0}, {ALLOC, 32, 0}, {ALLOC, 0, 32}, {FREE_TO, 0, 0}, {FREE_TO, 2, 0}, {ALLOC, 0, 32},
      {FREE_TO, 0, 0}},
     {"tmpfree error"}},
    {"exactly the whole arena", {{ALLOC, VORT_SCRATCH_BYTES, 0}, {ALLOC, 0, END}, {FREE_TO, 0, 0}}, {}},
    {"exactly the rest after an aligned block",
     {{ALLOC, 1, 0}, {ALLOC, VORT_SCRATCH_BYTES - 16, 16}, {ALLOC, 0, END}, {FREE_TO, 0, 0}},
     {}},
};

} // namespace

TEST(Scratch, EdgeCases)
{
    setenv("FUCK_VORT", "1", 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MessageCatcher catcher;
        void *base = vortTempAlloc(0);
        std::vector<void *> results;
        for (const Step &s : c.steps) {
            if (s.op == ALLOC) {
                void *p = vortTempAlloc(s.arg);
                EXPECT_EQ((uintptr_t)p % 16, 0u);
                EXPECT_EQ(offsetFrom(base, p), s.expect);
                results.push_back(p);
            } else {
                vortTempFree(results[s.arg]);
                results.push_back(nullptr);
            }
        }
        EXPECT_EQ(catcher.texts(), c.messages);
        vortTempFree(base);
        EXPECT_EQ(vortTempAlloc(0), base);
    }
    unsetenv("FUCK_VORT");
}

static void exhaust(bool override, size_t first, size_t second)
{
    if (override)
        setenv("FUCK_VORT", "1", 1);
    else
        unsetenv("FUCK_VORT");
    vortMessageSink = [](VortMessageKind, const char *text) { fprintf(stderr, "caught: %s\n", text); };
    vortTempAlloc(first);
    void *p = vortTempAlloc(second);
    // Only reachable when exhaustion lets the caller go on.
    fprintf(stderr, "returned %p\n", p);
    exit(7);
}

// One byte more than the rest fails, and under the override too the process ends rather than
// hand out null to callers that write through it.
TEST(ScratchDeathTest, ExhaustionIsFinal)
{
    struct {
        bool override;
        size_t first, second;
    } rows[] = {
        {false, 0, VORT_SCRATCH_BYTES + 1},
        {true, 0, VORT_SCRATCH_BYTES + 1},
        {false, 1, VORT_SCRATCH_BYTES - 15},
        {true, 1, VORT_SCRATCH_BYTES - 15},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.override ? "override" : "no override");
        EXPECT_EXIT(exhaust(r.override, r.first, r.second), testing::ExitedWithCode(1), "caught: out of tempmalloc");
    }
}

static void releaseAboveTop()
{
    unsetenv("FUCK_VORT");
    vortMessageSink = [](VortMessageKind, const char *text) { fprintf(stderr, "caught: %s\n", text); };
    void *mark = vortTempAlloc(0);
    vortTempAlloc(48);
    void *high = vortTempAlloc(0);
    vortTempFree(mark);
    vortTempFree(high);
}

TEST(ScratchDeathTest, ReleaseAboveTheTopIsFatal)
{
    EXPECT_EXIT(releaseAboveTop(), testing::ExitedWithCode(1), "caught: tmpfree error");
}
