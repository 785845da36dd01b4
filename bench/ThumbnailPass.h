#pragma once
// The "Pages" panel of a window that has opened a file: waits for the loader to finish,
// then counts the previews rendered without scrolling, scrolls through every preview,
// steps the cell size up and down, and times repaints of rendered cells. Prints one line
// per figure; 0 when every preview was rendered exactly once and a size step rendered
// none, 1 otherwise.

class MainWindow;

int runThumbnailPass(MainWindow& window);
