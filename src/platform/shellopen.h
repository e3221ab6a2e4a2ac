#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opening web addresses in the user's browser. Only http, https and ftp
// addresses are handed on (a bare "www." address gets "http://"); anything
// else fails without reaching the desktop. No command line is ever built.

// The address as it would be opened; an invalid QUrl when it is refused.
QUrl WebAddressUrl(const QString &address);

// True when the desktop accepted the address.
bool ShellOpenUrl(const QString &address);

// Who opens accepted addresses: the desktop services by default. Tests put a
// recorder here so that no browser starts; an empty function restores the
// default.
using UrlOpener = std::function<bool(const QUrl &)>;
void setUrlOpener(UrlOpener opener);
