#include "platform/datawindow/definition.h"

#include "platform/runtime/script_error.h"

#include <algorithm>

namespace smsbot {
namespace {

std::vector<const dw_definition*>& known_definitions()
{
    static std::vector<const dw_definition*> definitions;
    return definitions;
}

} // namespace

data_object::data_object(dw_definition definition) : definition_(std::move(definition))
{
    known_definitions().push_back(&definition_);
}

data_object::~data_object()
{
    std::erase(known_definitions(), &definition_);
}

const dw_definition& data_object::named(const QString& name)
{
    const auto found = std::ranges::find(known_definitions(), name, &dw_definition::name);
    if (found == known_definitions().end())
        throw script_error(error_number::bad_argument, "没有这个数据窗口对象：" + name);
    return **found;
}

} // namespace smsbot
