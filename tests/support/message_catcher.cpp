// Message catching for tests: one global list, filled by a sink installed for the catcher's life.
#include "tests/support/message_catcher.h"

static std::vector<CaughtMessage> caught;

static void catchMessage(VortMessageKind kind, const char *text)
{
    caught.push_back(CaughtMessage{kind, text});
}

MessageCatcher::MessageCatcher()
{
    caught.clear();
    vortMessageSink = catchMessage;
}

MessageCatcher::~MessageCatcher()
{
    vortMessageSink = vortDefaultMessageSink;
}

const std::vector<CaughtMessage> &MessageCatcher::messages() const
{
    return caught;
}

std::vector<std::string> MessageCatcher::texts() const
{
    std::vector<std::string> out;
    for (const CaughtMessage &m : caught)
        out.push_back(m.text);
    return out;
}
