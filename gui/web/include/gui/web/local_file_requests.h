// Which local files the web engine may open. The engine opens a file:// address with a
// blocking open() and reads it on one of its own threads: a FIFO without a writer would hold
// that thread in open() for ever, keeping the page loading and the process alive after its
// last window closed; a device or a socket is no document either. So the engine is only let
// at regular files and folders; every other file:// request fails at once, as a blocked
// request the page sees as a failed load. Regular files and folders load as before.
#pragma once
#include <QUrl>

#include "gui/export.h"

class QWebEngineProfile;

namespace gui {

// False when `url` is a file:// address naming something that exists and is neither a
// regular file nor a folder (links followed, as open() follows them); true otherwise, a
// missing file included (the engine reports that one itself). Only stat(), never open(), so
// it cannot block on what it checks.
GUI_API bool engineMayRequest(const QUrl& url);

// Makes every request of the profile's pages pass engineMayRequest, once per profile (a
// later call for the same profile does nothing). Call on the GUI thread.
void guardLocalFileRequests(QWebEngineProfile* profile);

}  // namespace gui
