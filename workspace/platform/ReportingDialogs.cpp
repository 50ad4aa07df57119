/*
 * Each message or question goes to standard error as its kind and text, raising the count.
 */
#include "ReportingDialogs.h"

#include <cstdio>

void TReportingDialogs::Write(const char *kind, const QString &text)
{
    ++FCount;
    std::fprintf(stderr, "%s: %s\n", kind, text.toLocal8Bit().constData());
}

void TReportingDialogs::Tell(QWidget *, const QString &text, TIcon icon)
{
    // Indexed by TIcon, whose enumerators run 0 to 3 in this order.
    static const char *const kinds[] = {"information", "warning", "error", "question"};
    Write(kinds[icon], text);
}

IUserDialogs::TButton TReportingDialogs::Ask(QWidget *, const QString &text, TIcon, TButton)
{
    Write("question", text);
    return No;
}
