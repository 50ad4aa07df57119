#pragma once

#include "UserDialogs.h"

// The dialogs of a run nobody watches (varneth --check): every message is
// written to the error output and counted, questions are answered No and
// file dialogs cancelled, so nothing waits for a click.
class TReportingDialogs : public IUserDialogs {
public:
    void Tell(QWidget *parent, const QString &text, TIcon icon) override;
    TButton Ask(QWidget *parent, const QString &text, TIcon icon, TButton defaultButton) override;
    QString OpenFile(QWidget *, const QString &, const QString &) override { return QString(); }
    QString SaveFile(QWidget *, const QString &, const QString &) override { return QString(); }
    QString OpenPicture(QWidget *, const QString &) override { return QString(); }
    bool ChooseColor(QWidget *, TColor &) override { return false; }
    bool ChooseFont(QWidget *, TFont &) override { return false; }

    // How many messages and questions came up.
    int Count() const { return FCount; }

private:
    void Write(const char *kind, const QString &text);

    int FCount = 0;
};
