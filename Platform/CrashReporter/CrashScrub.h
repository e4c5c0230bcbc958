#pragma once

#include "CrashReporter/CrashEvent.h"

#include <QString>

namespace corvane::platform::crash {

// What would name the person in a report: their home folder and login name.
struct PersonalNames {
    QString home;
    QString user;

    static PersonalNames current();
};

// One line of the backtrace as it leaves the machine: the module's file name, never its folder,
// and what followed it ("libc.so.6(abort+0x11) [0x7f…]" for "/usr/lib/…/libc.so.6(abort+0x11)[0x7f…]").
QString backtraceFrame(const QString& line);

// The text with every path cut to its last component, and the home folder and login name taken out
// wherever they still stand.
QString withoutPersonalPaths(const QString& text, const PersonalNames& names);

// Every text of the event, frames and contexts included, passed through withoutPersonalPaths.
CrashEvent withoutPersonalDetails(CrashEvent event, const PersonalNames& names);

} // namespace corvane::platform::crash
