/*
 * Feeds whole application lists, as text, to the function that names the default handler for a
 * link scheme, and compares the complete result, so that a change to any other line shows. No file
 * is read or written.
 */
#include "Shell/DesktopRegistration.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

const QString scheme = QStringLiteral("x-scheme-handler/corvanevpn");
const QString id = QStringLiteral("com.hollin.corvanevpn.desktop");

// The person's other defaults, associations and comments stay; only our line is set.
TEST(DesktopRegistration, DefaultHandlerIsSetWithoutTouchingThePersonsOtherLines) {
    // A new entry goes directly under the group's header. An existing one is replaced where it
    // stands, even with spaces around the equals sign. If the group is missing, it is added at the
    // end after a blank line, once the last line has been closed. The same key under Added
    // Associations is left alone.
    const struct {
        const char* name;
        const char* before;
        const char* after;
    } cases[] = {
        {"no list yet", "",
         "[Default Applications]\nx-scheme-handler/corvanevpn=com.hollin.corvanevpn.desktop;\n"},
        {"other defaults",
         "# mine\n[Default Applications]\ntext/html=firefox.desktop;\n\n[Added "
         "Associations]\nimage/png=gimp.desktop;\n",
         "# mine\n[Default Applications]\nx-scheme-handler/corvanevpn=com.hollin.corvanevpn.desktop;\n"
         "text/html=firefox.desktop;\n\n[Added Associations]\nimage/png=gimp.desktop;\n"},
        {"another handler of the scheme",
         "[Default Applications]\ntext/html=firefox.desktop;\nx-scheme-handler/corvanevpn = old.desktop;\n",
         "[Default "
         "Applications]\ntext/html=firefox.desktop;\nx-scheme-handler/"
         "corvanevpn=com.hollin.corvanevpn.desktop;\n"},
        {"associations only, no final line break",
         "[Added Associations]\nx-scheme-handler/corvanevpn=other.desktop;",
         "[Added Associations]\nx-scheme-handler/corvanevpn=other.desktop;\n\n"
         "[Default Applications]\nx-scheme-handler/corvanevpn=com.hollin.corvanevpn.desktop;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString after =
            DesktopRegistration::withDefaultApplication(QString::fromUtf8(c.before), scheme, id);
        // Compared as standard strings, so a failure prints both lists in full.
        EXPECT_EQ(after.toStdString(), c.after);
        // Set twice, it stays the same.
        EXPECT_EQ(DesktopRegistration::withDefaultApplication(after, scheme, id), after);
    }
}

} // namespace
