#pragma once
// How a page is laid out and shown: as the Navigator or the Internet
// Explorer of the time would (views, dialogs and window titles follow it);
// any other value means the program's own tag map.
enum RenderMode { kRenderNavigator = 1, kRenderExplorer = 2 };
