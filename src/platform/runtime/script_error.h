#pragma once

#include <QString>

#include <source_location>
#include <stdexcept>

namespace smsbot {

// Shown to the operator and quoted in support calls, so a number never changes its meaning.
enum class error_number {
    unexpected = 1,
    null_object = 2,
    out_of_bounds = 3,
    bad_argument = 4,
    external_call = 15,
    database = 20,
    transport = 35,
};

// The program's runtime error. It ends the running event; if nothing catches it, the system-error window
// shows it.
class script_error : public std::runtime_error {
public:
    script_error(error_number number, const QString& text,
                 std::source_location where = std::source_location::current());

    error_number number() const { return number_; }
    QString text() const { return QString::fromUtf8(what()); }
    int line() const { return static_cast<int>(where_.line()); }
    // The name of the source file without its folder and ending; files are named after the object in them.
    QString object() const;
    // The bare name of the function that raised the error.
    QString event() const;

private:
    error_number number_;
    std::source_location where_;
};

} // namespace smsbot
