/*
 * Keeps one installed token-making function in a function-local static; StayAwake calls it, or
 * returns an empty token when none is installed.
 */
#include "core/stayawake.h"

namespace {

std::function<StayAwakeToken()> &provider()
{
    static std::function<StayAwakeToken()> installed;
    return installed;
}

} // namespace

void SetStayAwakeProvider(std::function<StayAwakeToken()> function)
{
    provider() = std::move(function);
}

StayAwakeToken StayAwake()
{
    return provider() ? provider()() : nullptr;
}
