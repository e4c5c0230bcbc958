#pragma once

#include "Views/TwoFactor/SoftBox.h"

#include "Models/SignIn/SecondFactor.h"

#include <QStringList>

namespace corvane {

class PlainButton;
class Text;

// What a copy button reads: "Copied" while the text it copies is the one last copied here.
QString copyLabel(const std::optional<QString>& copied, const QString& text, const QString& idle);
// The recovery codes as one text: one code a line, no line break at the end.
QString joinedCodes(const QStringList& codes);

// The key of an authenticator enrolment in groups of four, selectable, with a button that copies
// it without the grouping spaces.
class KeyBox : public SoftBox {
    Q_OBJECT
public:
    explicit KeyBox(const TotpEnrolment& enrolment, QWidget* parent = nullptr);

    // Another enrolment's key in the same box.
    void setEnrolment(const TotpEnrolment& enrolment);
    // Shows "Copied" while `copied` is the raw key.
    void showCopied(const std::optional<QString>& copied);
    Text* key() const { return m_key; }
    PlainButton* copyButton() const { return m_copy; }

    static constexpr int kInset = 14;
    static constexpr int kSpacing = 12;
    static constexpr qreal kRadius = 8;

Q_SIGNALS:
    void copyRequested(const QString& secret);

private:
    QString m_secret;
    Text* m_key = nullptr;
    PlainButton* m_copy = nullptr;
};

// The recovery codes in two columns, filled left to right, each selectable.
class RecoveryCodesBox : public SoftBox {
    Q_OBJECT
public:
    explicit RecoveryCodesBox(const QStringList& codes, QWidget* parent = nullptr);
    // With its own row spacing and corner radius, and no border (the new-codes sheet's box).
    RecoveryCodesBox(const QStringList& codes, int rowSpacing, qreal radius, QWidget* parent = nullptr);

    static constexpr int kInset = 16;
    static constexpr int kRowSpacing = 12;
    static constexpr int kColumnSpacing = 8;
    static constexpr qreal kRadius = 8;
};

} // namespace corvane
