// The peer: libtcod's OpenGL 2 renderer drawing the same frames (with "black" as the fourth
// argument, on black backgrounds). Tiles are whole pixels, so the console is scaled into the
// window. In start-up mode: the context made and one frame presented.
#include <SDL.h>
#include <libtcod.h>

#include "frames.h"

// Fills a libtcod console cell by cell from the shared random screens, presents it through an
// OpenGL 2 context and waits for the GL to finish, timing all three together. Both modes share the
// one loop: start-up runs it once and reports wall time and peak memory, frame mode reports the
// median.
int main(int argc, char** argv) {
    frames::Args args = frames::parse(argc, argv);
    frames::Size size = frames::sizeOf(args.columns);
    // Rounded up: 1024 pixels over 80 columns give 13, so the tiles span 1040 and are scaled down
    // to fit; 1920 over 160 gives exactly 12.
    int tile_width = (size.width + size.columns - 1) / size.columns;
    int tile_height = size.height / size.rows;
    TCOD_Tileset* tileset =
        TCOD_load_truetype_font_(QS_BINARY_DIR "/qs-font.ttf", tile_width, tile_height);
    if (!tileset) return 1;
    TCOD_ContextParams params{};
    params.tcod_version = TCOD_COMPILEDVERSION;
    params.window_x = 1;
    params.window_y = 1;
    params.window_xy_defined = 1;
    params.pixel_width = size.width;
    params.pixel_height = size.height;
    params.columns = size.columns;
    params.rows = size.rows;
    params.renderer_type = TCOD_RENDERER_OPENGL2;
    params.tileset = tileset;
    // With vsync on, presenting could wait for the display's refresh and the times would show that
    // instead of the drawing.
    params.vsync = 0;
    params.window_title = "Quasset";
    TCOD_Context* context = nullptr;
    if (TCOD_context_new(&params, &context) != TCOD_E_OK) {
        std::fprintf(stderr, "%s\n", TCOD_get_error());
        return 1;
    }
    TCOD_Console* console = TCOD_console_new(size.columns, size.rows);
    TCOD_ViewportOptions* viewport = TCOD_viewport_new();
    // SDL needs a current GL context for this lookup, so it comes after the context is made.
    auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    std::vector<std::vector<frames::Cell>> screens = frames::screens(size, args.startup ? 1 : 8);

    std::vector<double> times;
    int count = args.startup ? 1 : args.count + 10;
    for (int i = 0; i < count; i++) {
        const std::vector<frames::Cell>& screen =
            screens[static_cast<std::size_t>(i) % screens.size()];
        frames::Clock::time_point start = frames::Clock::now();
        for (int y = 0; y < size.rows; y++)
            for (int x = 0; x < size.columns; x++) {
                const frames::Cell& cell = screen[static_cast<std::size_t>(y * size.columns + x)];
                const unsigned char* fg = frames::rgbOf(cell.fg);
                // Colour 0 is black in the table; the foregrounds stay random.
                const unsigned char* bg = frames::rgbOf(args.black ? 0 : cell.bg);
                TCOD_console_put_char_ex(console, x, y, cell.ch, TCOD_ColorRGB{fg[0], fg[1], fg[2]},
                                         TCOD_ColorRGB{bg[0], bg[1], bg[2]});
            }
        TCOD_context_present(context, console, viewport);
        if (finish) finish();
        // Taken before the events are drained, so that polling is not counted. In start-up mode
        // nothing is stored, as i never passes 0.
        if (i >= 10) times.push_back(frames::msSince(start));
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }
    if (args.startup)
        frames::reportStartup("libtcod");
    else
        frames::reportFrames(args.black ? "libtcod-black" : "libtcod", times);
    TCOD_viewport_delete(viewport);
    TCOD_console_delete(console);
    TCOD_context_delete(context);
    TCOD_tileset_delete(tileset);
    return 0;
}
