// The 3D preview on OpenGL: Iron Cross 112 × 112 in a shown 390 × 380 view,
// for each mesh builder (arg 0: 0 none, 1 light, 2 normal) and detail (arg 1:
// SketchScale 2 or 8). Render3D (frame, water plane, picking pass, finished)
// beside a plain reference that draws the same strips with the same shader
// into the same framebuffer without planes or picking pass; and the build
// and upload of the mesh. Needs an X display (xvfb-run); without one the
// cases are skipped.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLFunctions_3_3_Core>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <map>
#include <memory>

#include "generator/QKvoGMapGenerator.h"
#include "preview3d/Qlrn3dLite.h"
#include "preview3d/Recording3DDevice.h"
#include "preview3d/qt/GL3DDevice.h"
#include "starter/StarterTileset.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

// The application, the window with the preview box and the tileset, made once.
struct TBenchWindow {
  std::unique_ptr<QApplication> App;
  std::unique_ptr<QWidget> Window;
  // Owned by Window as its Qt child, so it must not be deleted here.
  QWidget* Box = nullptr;
  TTilesetCollection Tilesets;
  std::map<int, std::unique_ptr<TMapGenerator>> Generators;  // by scale

  // The first call decides for the whole run: null without a DISPLAY, else one window that is
  // never deleted and so outlives every scene and its device.
  static TBenchWindow* Get() {
    static TBenchWindow* w = [] {
      if (!std::getenv("DISPLAY")) return static_cast<TBenchWindow*>(nullptr);
      // Qt picks its platform when the application is made, so this has to come before it.
      qputenv("QT_QPA_PLATFORM", "xcb");
      auto* b = new TBenchWindow();
      // QApplication keeps references to argc and argv, so they are static to live as long as it
      // does.
      static int argc = 1;
      static char name[] = "kvo_bench";
      static char* argv[] = {name, nullptr};
      b->App = std::make_unique<QApplication>(argc, argv);
      b->Window = std::make_unique<QWidget>();
      b->Window->resize(410, 400);
      b->Box = new QWidget(b->Window.get());
      b->Box->setGeometry(0, 0, 390, 380);
      b->Window->show();
      QElapsedTimer t;
      t.start();
      // The window is exposed only once its events have been handled, so they are pumped here.
      // After 5 seconds the set-up goes on regardless.
      while (!(b->Window->windowHandle() && b->Window->windowHandle()->isExposed()) && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
      b->Tilesets.Items.push_back(std::make_shared<TTileset>(MakeStarterTileset()));
      b->Tilesets.High = 0;
      // A plain pointer into Items, which keeps the tileset alive.
      b->Tilesets.Current = b->Tilesets.Items[0].get();
      return b;
    }();
    return w;
  }

  // Draws the map on the first request for a scale and returns the same one afterwards. All cases
  // of a scale therefore share one terrain, and the drawing happens in OpenScene, before any
  // timing.
  const TMapGenerator& Generator(int scale) {
    auto& gen = Generators[scale];
    if (!gen) {
      gen = NewMapGenerator();
      gen->Options.FixedSeed = 1;
      gen->Seed = gen->RandomTablePos = 1000;
      gen->Settings.TemplateKind = 4;  // Iron Cross
      // The template needs no save game, so neither call has a message.
      (void)PrepareShapes(*gen);
      (void)DrawTemplate(*gen, static_cast<uint8_t>(scale), nullptr);
    }
    return *gen;
  }
};

// A preview switched on as the 3D switch does it.
struct TBenchScene {
  T3DPreview Preview;
  // Borrowed: ownership moves into Init3D, so the pointer is taken before the move and must not be
  // used after Release3D.
  TGL3DDevice* Device = nullptr;

  // Follows a fixed order: device, textures, mesh, view. The mesh builder (first argument) is
  // chosen before BuildTerrainMesh, which would otherwise run with the preview's default. Returns
  // false if the device or the mesh fails.
  bool Open(TBenchWindow& w, benchmark::State& state) {
    auto device = TGL3DDevice::Create(w.Box);
    Device = device.get();
    if (!Init3D(Preview, std::move(device))) return false;
    Preview.D3DTextureTiles = 4;
    Preview.TextureSeed = 1;
    LoadTextures3D(Preview, &w.Tilesets, nullptr);
    Preview.D3DVertexOptimization = static_cast<uint8_t>(state.range(0));
    if (!BuildTerrainMesh(Preview, w.Generator(static_cast<int>(state.range(1))))) return false;
    UpdateView3D(Preview);
    return true;
  }
  // Runs after a failed Open as well, since OpenScene drops the scene on that path.
  ~TBenchScene() { Release3D(Preview); }
};

// The window and a scene for the state's arguments, or none (skipped).
std::unique_ptr<TBenchScene> OpenScene(benchmark::State& state, TBenchWindow*& w) {
  w = TBenchWindow::Get();
  if (!w) {
    state.SkipWithError("no X display (run under xvfb-run)");
    return nullptr;
  }
  auto scene = std::make_unique<TBenchScene>();
  if (!scene->Open(*w, state)) {
    state.SkipWithError("no OpenGL 3.3 core device");
    return nullptr;
  }
  return scene;
}

void BM_Render3D(benchmark::State& state) {
  TBenchWindow* w = nullptr;
  auto opened = OpenScene(state, w);
  if (!opened) return;
  TBenchScene& scene = *opened;
  for (auto _ : state) {
    // Set again before each frame, so every pass enters Render3D with the same flag whatever the
    // last one left.
    scene.Preview.D3DBusy = 1;
    Render3D(scene.Preview);
  }
  // A rate counter is divided by the elapsed time: 200 frames in 4 seconds show as 50.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["vertices"] = scene.Preview.D3DVertexCount;
}

// The same strips with the same shader into the same framebuffer: no water
// plane, no picking plane, no second pass.
void BM_RenderReference(benchmark::State& state) {
  TBenchWindow* w = nullptr;
  auto opened = OpenScene(state, w);
  if (!opened) return;
  TBenchScene& scene = *opened;
  Render3D(scene.Preview);  // makes the framebuffer of the view's size
  // The land texture and the vertices as the preview made them.
  T3DPreview copy;
  // The recording device keeps the vertices and textures in record, which stays readable here
  // after the device has moved into copy. Tile count, seed, builder and scale must equal those of
  // the scene, or the two benchmarks would draw different strips.
  auto record = std::make_shared<TRecorded3DCalls>();
  Init3D(copy, std::make_unique<TRecording3DDevice>(record));
  copy.D3DTextureTiles = 4;
  copy.TextureSeed = 1;
  copy.D3DVertexOptimization = scene.Preview.D3DVertexOptimization;
  LoadTextures3D(copy, &w->Tilesets, nullptr);
  BuildTerrainMesh(copy, w->Generator(static_cast<int>(state.range(1))));
  // D3DDrawRangeHigh is the index of the last range, not a count: 5 means six ranges, and -1 gives
  // an empty list.
  const std::vector<TDrawRange> ranges(copy.D3DDrawRanges.begin(),
                                       copy.D3DDrawRanges.begin() + (copy.D3DDrawRangeHigh + 1));

  TGL3DDevice& d = *scene.Device;
  // The GL calls below need this context to be current, up to DoneCurrent at the end.
  d.MakeCurrent();
  QOpenGLFunctions_3_3_Core* gl = d.Functions();
  auto compile = [gl](GLenum type, const char* source) {
    GLuint s = gl->glCreateShader(type);
    gl->glShaderSource(s, 1, &source, nullptr);
    gl->glCompileShader(s);
    return s;
  };
  GLuint program = gl->glCreateProgram();
  const GLuint vs = compile(GL_VERTEX_SHADER, TGL3DDevice::TerrainVertexShader());
  const GLuint fs = compile(GL_FRAGMENT_SHADER, TGL3DDevice::TerrainFragmentShader());
  gl->glAttachShader(program, vs);
  gl->glAttachShader(program, fs);
  gl->glLinkProgram(program);
  GLuint vao = 0, vbo = 0, texture = 0;
  gl->glGenVertexArrays(1, &vao);
  gl->glGenBuffers(1, &vbo);
  gl->glBindVertexArray(vao);
  gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
  gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(record->Vertices.size() * sizeof(TTerrainVertex)),
                   record->Vertices.data(), GL_STATIC_DRAW);
  for (GLuint a = 0; a < 3; ++a) gl->glEnableVertexAttribArray(a);
  // A vertex takes 32 bytes: 3 + 3 + 2 floats of 4 bytes, at offsets 0, 12 and 24. These numbers
  // must change together with TTerrainVertex.
  gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(0));
  gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(12));
  gl->glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(24));
  gl->glGenTextures(1, &texture);
  gl->glBindTexture(GL_TEXTURE_2D, texture);
  const TTexture3DImage& land = record->Textures[kLandTextureSlot];
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, land.Side, land.Side, 0, GL_RGBA, GL_UNSIGNED_BYTE, land.Rgba.data());
  // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
  // texture incomplete, so a filter without them is set.
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl->glUseProgram(program);
  // Uniforms go to the program in use, hence glUseProgram first. The program keeps them, so they
  // are set once, outside the loop.
  gl->glUniformMatrix4fv(gl->glGetUniformLocation(program, "View"), 1, GL_FALSE, &scene.Preview.D3DView.M[0][0]);
  gl->glUniformMatrix4fv(gl->glGetUniformLocation(program, "Projection"), 1, GL_FALSE,
                         &scene.Preview.D3DProjection.M[0][0]);
  const QSize size = d.FrameImage().size();
  // Made current again, so the loop does not depend on what FrameImage leaves current.
  d.MakeCurrent();
  for (auto _ : state) {
    gl->glBindFramebuffer(GL_FRAMEBUFFER, d.FrameFramebuffer());
    gl->glViewport(0, 0, size.width(), size.height());
    gl->glClearColor(0.0f, 0.0f, 96 / 255.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glEnable(GL_CULL_FACE);
    // Clockwise triangles count as front faces; with culling on, the counter-clockwise ones are
    // dropped.
    gl->glFrontFace(GL_CW);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glUseProgram(program);
    gl->glBindVertexArray(vao);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    // A strip of n triangles has n + 2 vertices: 10 primitives need 12.
    for (const TDrawRange& r : ranges) gl->glDrawArrays(GL_TRIANGLE_STRIP, r.FirstVertex, r.PrimitiveCount + 2);
    // Waits until the GPU has drawn the frame; without it the loop would mostly time the queueing
    // of commands.
    gl->glFinish();
  }
  gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl->glBindVertexArray(0);
  gl->glDeleteVertexArrays(1, &vao);
  gl->glDeleteBuffers(1, &vbo);
  gl->glDeleteTextures(1, &texture);
  gl->glDeleteProgram(program);
  gl->glDeleteShader(vs);
  gl->glDeleteShader(fs);
  // Comes last, because the deletions above need the context.
  d.DoneCurrent();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BuildAndUpload(benchmark::State& state) {
  TBenchWindow* w = nullptr;
  auto opened = OpenScene(state, w);
  if (!opened) return;
  TBenchScene& scene = *opened;
  const TMapGenerator& gen = w->Generator(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    // OpenScene has already built a mesh, so even the first pass has a buffer to release. The
    // release is part of the measured time.
    ReleaseVertexBuffer3D(scene.Preview);
    scene.Preview.D3DBusy = 1;
    if (!BuildTerrainMesh(scene.Preview, gen)) state.SkipWithError("Unable init vertices.");
    scene.Preview.D3DBusy = 0;
  }
  state.counters["vertices"] = scene.Preview.D3DVertexCount;
}

// Two scales by three builders make six cases. The order within Args matters: range(0) is read as
// the builder and range(1) as the scale.
void Levels(benchmark::internal::Benchmark* b) {
  for (int scale : {2, 8})
    for (int level = 0; level < 3; ++level) b->Args({level, scale});
  b->ArgNames({"level", "s"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_Render3D)->Apply(Levels);
BENCHMARK(BM_RenderReference)->Apply(Levels);
BENCHMARK(BM_BuildAndUpload)->Apply(Levels);
