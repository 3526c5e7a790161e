// Catches every message of the error helpers while alive, instead of showing boxes.
#pragma once

#include "app/errors.h"

#include <string>
#include <vector>

struct CaughtMessage {
    VortMessageKind kind;
    std::string text;
};

class MessageCatcher {
public:
    MessageCatcher();
    ~MessageCatcher();
    const std::vector<CaughtMessage> &messages() const;
    // Texts only, in order.
    std::vector<std::string> texts() const;
};
