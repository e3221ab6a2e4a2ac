/*
 * Turns a typed address into a web URL or refuses it, then hands each accepted URL to a
 * replaceable opener, or to the desktop services when that opener is empty.
 */
#include "platform/shellopen.h"

#include <QDesktopServices>

namespace {

UrlOpener &urlOpener()
{
    static UrlOpener opener;
    return opener;
}

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp");
}

} // namespace

QUrl WebAddressUrl(const QString &address)
{
    QString text = address.trimmed();
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    // QUrl lower-cases the scheme, so "HTTP://" counts as well.
    if (!url.isValid() || !isWebScheme(url.scheme()) || url.host().isEmpty())
        return QUrl();
    return url;
}

bool ShellOpenUrl(const QString &address)
{
    const QUrl url = WebAddressUrl(address);
    if (!url.isValid())
        return false;
    // An empty std::function tests false, so after setUrlOpener({}) this falls through to the
    // desktop.
    if (const UrlOpener &opener = urlOpener())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}
