// Saves a picture of the whole screen, for a person to see what a desktop
// test saw when it failed. usage: screen_picture FILE.png
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: screen_picture FILE.png\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screen_picture: cannot save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
