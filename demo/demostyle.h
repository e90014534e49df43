#pragma once

class QApplication;

// The demo's look: the Fusion style with a light palette, and the host's own widgets (top bar, page
// list, page headings) styled by object name. The editors keep the style's look.
void applyDemoStyle(QApplication& app);
