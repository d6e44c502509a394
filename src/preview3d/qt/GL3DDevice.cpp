/*
 * Renders the terrain preview with OpenGL into a widget that fills a given box. Uploads and
 * matrices are kept as copies in main memory, so a new context can be refilled from them.
 * DrawFrame renders a visible frame and a picking image of equal size into two offscreen
 * framebuffers; Paint copies the first to the widget and ReadPickId reads a pixel of the second.
 * GL work starts with Begin, which makes the context current and builds what is not there yet, and
 * outside Paint it closes with End. Losing the context clears Ready and rendered_, so resources
 * are rebuilt at the next Begin and a frame must be drawn again.
 */
#include "preview3d/qt/GL3DDevice.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QOpenGLWidget>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The probe and the view ask for the same format, so the probe's answer holds for the view.
QSurfaceFormat PreviewFormat() {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setVersion(3, 3);
  f.setProfile(QSurfaceFormat::CoreProfile);
  f.setDepthBufferSize(24);
  return f;
}

// Desktop OpenGL 3.3 or later (a compatibility profile holds the core functions too).
bool IsCore33(const QSurfaceFormat& f) {
  // Versions compare as pairs: 4.0 passes and 3.2 does not. OpenGL ES fails whatever its version.
  return f.renderableType() == QSurfaceFormat::OpenGL && f.version() >= qMakePair(3, 3);
}

// Shared by the terrain and picking programs, so both project alike. The projection yields depths
// from 0 to w, and 2z - w spreads them over OpenGL's -w to w. Lighting uses the untransformed
// position and normal, so moving the camera does not change it. The point light adds a part that
// ignores facing: at d = 1 a surface turned away gets 1 / 1.5 = 0.67, one facing it 2 / 1.5, which
// the clamp cuts to 1.
const char* const kTerrainVertexShader = R"(#version 330 core
layout(location = 0) in vec3 Position;
layout(location = 1) in vec3 Normal;
layout(location = 2) in vec2 TexCoord;
uniform mat4 View;
uniform mat4 Projection;
out vec2 Uv;
out float Light;
// Light 0 shines towards normalise(-1, -1, 1); light 1 is a point light.
const vec3 Light0 = vec3(-0.57735027, -0.57735027, 0.57735027);
const vec3 Light1 = vec3(-50.0, -50.0, -10.0);
void main() {
  // Row-vector matrices arrive untransposed: Projection * (View * v) is p . V . P.
  vec4 p = Projection * (View * vec4(Position, 1.0));
  p.z = 2.0 * p.z - p.w;
  gl_Position = p;
  Uv = TexCoord;
  float light = max(dot(Normal, -Light0), 0.0);
  vec3 toLight = Light1 - Position;
  float d = length(toLight);
  if (d <= 130.0) light += (1.0 + max(dot(Normal, toLight / d), 0.0)) / (0.5 + 0.5 * d + 0.5 * d * d);
  Light = clamp(light, 0.0, 1.0);
}
)";

// Texel times twice the light.
const char* const kTerrainFragmentShader = R"(#version 330 core
in vec2 Uv;
in float Light;
uniform sampler2D Texture;
out vec4 Colour;
void main() {
  vec4 t = texture(Texture, Uv);
  Colour = vec4(clamp(2.0 * t.rgb * Light, 0.0, 1.0), 1.0);
}
)";

// The picking pass: the texel unchanged.
const char* const kPickFragmentShader = R"(#version 330 core
in vec2 Uv;
uniform sampler2D Texture;
out vec4 Colour;
void main() { Colour = texture(Texture, Uv); }
)";

// Clears stale errors, so that OutOfMemory afterwards reports on the upload in between. The limit
// of 32 keeps a context that reports errors without end from hanging the loop.
void DrainErrors(QOpenGLFunctions_3_3_Core* gl) {
  for (int i = 0; i < 32 && gl->glGetError() != GL_NO_ERROR; ++i) {
  }
}

// The size of a widget's framebuffer in device pixels.
QSize PixelSize(const QWidget& widget) {
  // Rounded, not cut: a width of 201 at a ratio of 1.5 is 301.5 and gives 302.
  const qreal dpr = widget.devicePixelRatioF();
  return QSize(static_cast<int>(std::lround(widget.width() * dpr)),
               static_cast<int>(std::lround(widget.height() * dpr)));
}

// Reads on after the first error, because an out-of-memory error may be queued behind others.
bool OutOfMemory(QOpenGLFunctions_3_3_Core* gl) {
  bool oom = false;
  for (int i = 0; i < 32; ++i) {
    const GLenum e = gl->glGetError();
    if (e == GL_NO_ERROR) break;
    if (e == GL_OUT_OF_MEMORY) oom = true;
  }
  return oom;
}

}  // namespace

// The view: forwards its context's life and paint to the device.
class TGL3DView : public QOpenGLWidget {
 public:
  TGL3DView(TGL3DDevice* device, QWidget* parent) : QOpenGLWidget(parent), device_(device) {}
  // Not owned. The device sets it to null before it deletes the view, hence the tests in the
  // callbacks.
  TGL3DDevice* device_;

 protected:
  void initializeGL() override {
    if (device_) device_->ContextCreated();
  }
  // The new size is not needed here: DrawFrame measures the widget itself. The callback gives the
  // owner its chance to draw again at that size.
  void resizeGL(int, int) override {
    if (device_ && device_->resized_) device_->resized_();
  }
  void paintGL() override {
    if (device_) device_->Paint();
  }
};

// Keeps the view filling the widget it sits in.
class TFillParent : public QObject {
 public:
  // The view is the parent of this object, so the filter is deleted along with the view it moves.
  TFillParent(QWidget* view, QWidget* box) : QObject(view), view_(view) { box->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched == view_->parentWidget())
      view_->setGeometry(view_->parentWidget()->rect());
    // The event is passed on, so the box still handles its own resize.
    return false;
  }

 private:
  QWidget* view_;
};

// What belongs to one context. A name of 0 is one not created yet, which lets FreeNames clean up a
// half-built set.
struct TGL3DDevice::TNames {
  QOpenGLFunctions_3_3_Core* Gl = nullptr;
  QOpenGLContext* Context = nullptr;
  // Lost follows the current context and is renewed with each one; Gone follows the view for as
  // long as the device lives.
  QMetaObject::Connection Lost, Gone;
  // Covers programs, buffers and textures. The framebuffers depend on the widget's size and are
  // made later, by EnsureFramebuffers.
  bool Ready = false;
  GLuint TerrainProgram = 0, PickProgram = 0;
  GLint TerrainView = -1, TerrainProjection = -1, PickView = -1, PickProjection = -1;
  GLuint Vao = 0, Vbo = 0;
  GLuint Textures[2] = {0, 0};
  GLuint Grey = 0, Pick = 0;
  // A texture name exists even when no image was accepted for it; these flags tell whether it may
  // be drawn with.
  bool HasTexture[2] = {false, false};
  bool HasPick = false;
  GLsizei VertexCount = 0;
  GLuint FrameFbo = 0, FrameColour = 0, FrameDepth = 0;
  GLuint PickFbo = 0, PickColour = 0, PickDepth = 0;
  // Size of both framebuffers in device pixels; 0 after a failure, so that the next frame tries
  // again.
  int FboWidth = 0, FboHeight = 0;
};

// Tries a throwaway context on an offscreen surface, so that an unsuitable system is found before
// any widget is put into the box.
bool Probe3DContext() {
  if (!QGuiApplication::instance()) return false;
  // Qt's offscreen platform shows no window: a shown QOpenGLWidget breaks
  // its backing store.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
  QOffscreenSurface surface;
  surface.setFormat(PreviewFormat());
  surface.create();
  if (!surface.isValid()) return false;
  QOpenGLContext context;
  context.setFormat(PreviewFormat());
  // A driver may grant less than was asked for, so the format actually obtained is tested.
  if (!context.create() || !IsCore33(context.format())) return false;
  if (!context.makeCurrent(&surface)) return false;
  context.doneCurrent();
  return true;
}

TGL3DDevice::TGL3DDevice() : n_(std::make_unique<TNames>()) {}

// Returns null on any failure; the half-made device then removes its view from the box in its
// destructor. The view is shown here because its context must exist before Begin can build the
// resources.
std::unique_ptr<TGL3DDevice> TGL3DDevice::Create(QWidget* box, std::function<void()> resized) {
  if (!box || !Probe3DContext()) return nullptr;
  std::unique_ptr<TGL3DDevice> d(new TGL3DDevice());
  d->resized_ = std::move(resized);
  auto* view = new TGL3DView(d.get(), box);
  d->view_ = view;
  TGL3DDevice* raw = d.get();
  // The box is the view's parent and may delete it first. Clearing view_ then keeps the destructor
  // from deleting it again. The device stays at one address when its unique_ptr moves, so raw
  // remains valid.
  d->n_->Gone = QObject::connect(view, &QObject::destroyed, [raw] { raw->view_ = nullptr; });
  // Must come before show: Qt uses the format when it creates the context.
  view->setFormat(PreviewFormat());
  // Mouse events go through to the box underneath.
  view->setAttribute(Qt::WA_TransparentForMouseEvents);
  view->setGeometry(box->rect());
  new TFillParent(view, box);
  view->show();
  // A visible window initialises the view at once.
  if (!view->isValid() || !view->context() || !IsCore33(view->context()->format()) || !d->Begin()) return nullptr;
  d->End();
  return d;
}

std::unique_ptr<I3DDevice> CreateGL3DDevice(QWidget* box, std::function<void()> resized) {
  return TGL3DDevice::Create(box, std::move(resized));
}

// The connections are cut first, so that deleting the view cannot call back into a device being
// destroyed. Names are freed while the context still exists and is current; deleting the view
// takes the context with it.
TGL3DDevice::~TGL3DDevice() {
  QObject::disconnect(n_->Lost);
  QObject::disconnect(n_->Gone);
  if (view_) {
    view_->device_ = nullptr;
    if (n_->Ready && view_->context()) {
      view_->makeCurrent();
      FreeNames();
      view_->doneCurrent();
    }
    delete view_;
    view_ = nullptr;
  }
}

const char* TGL3DDevice::TerrainVertexShader() { return kTerrainVertexShader; }
const char* TGL3DDevice::TerrainFragmentShader() { return kTerrainFragmentShader; }

QWidget* TGL3DDevice::View() const { return view_; }
unsigned TGL3DDevice::FrameFramebuffer() const { return n_->FrameFbo; }
QOpenGLFunctions_3_3_Core* TGL3DDevice::Functions() const { return n_->Gl; }

bool TGL3DDevice::MakeCurrent() { return Begin(); }
void TGL3DDevice::DoneCurrent() { End(); }

// Runs from initializeGL. It just forgets the old context and watches the new one; functions and
// resources follow at the next Begin.
void TGL3DDevice::ContextCreated() {
  // A new context: the names of the old one are gone with it.
  QObject::disconnect(n_->Lost);
  n_->Context = view_ ? view_->context() : nullptr;
  n_->Gl = nullptr;
  n_->Ready = false;
  rendered_ = false;
  if (n_->Context)
    n_->Lost = QObject::connect(n_->Context, &QOpenGLContext::aboutToBeDestroyed, [this] { ContextLost(); });
}

// Qt sends this signal while the context can still be made current, the last chance to delete its
// names. The copies in main memory stay for the next context.
void TGL3DDevice::ContextLost() {
  if (view_ && n_->Ready) {
    view_->makeCurrent();
    FreeNames();
    view_->doneCurrent();
  }
  n_->Ready = false;
  n_->Context = nullptr;
  n_->Gl = nullptr;  // owned by the context that goes
  rendered_ = false;
}

// On true the context is current and the resources are ready, and the caller must call End. On
// false there is nothing to end.
bool TGL3DDevice::Begin() {
  if (!view_ || !view_->isValid() || !view_->context()) return false;
  view_->makeCurrent();
  // The function table is looked up once for each context. A failed lookup leaves Gl null, so a
  // later Begin tries again.
  if (!n_->Gl) {
    n_->Context = view_->context();
    n_->Gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(view_->context());
    if (!n_->Gl || !n_->Gl->initializeOpenGLFunctions()) {
      n_->Gl = nullptr;
      view_->doneCurrent();
      return false;
    }
  }
  if (!EnsureResources()) {
    view_->doneCurrent();
    return false;
  }
  return true;
}

void TGL3DDevice::End() {
  if (view_) view_->doneCurrent();
}

namespace {

// Returns 0 if compiling or linking fails, with nothing left behind. Needs a current context.
GLuint CompileProgram(QOpenGLFunctions_3_3_Core* gl, const char* vertex, const char* fragment) {
  auto shader = [gl](GLenum type, const char* source) -> GLuint {
    GLuint s = gl->glCreateShader(type);
    gl->glShaderSource(s, 1, &source, nullptr);
    gl->glCompileShader(s);
    GLint ok = 0;
    gl->glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      gl->glDeleteShader(s);
      return 0;
    }
    return s;
  };
  const GLuint vs = shader(GL_VERTEX_SHADER, vertex), fs = shader(GL_FRAGMENT_SHADER, fragment);
  GLuint program = 0;
  if (vs && fs) {
    program = gl->glCreateProgram();
    gl->glAttachShader(program, vs);
    gl->glAttachShader(program, fs);
    gl->glLinkProgram(program);
    GLint ok = 0;
    gl->glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      gl->glDeleteProgram(program);
      program = 0;
    }
  }
  // A linked program keeps its attached shaders alive, so they are only marked here and go when
  // the program is deleted.
  if (vs) gl->glDeleteShader(vs);
  if (fs) gl->glDeleteShader(fs);
  return program;
}

// Acts on the texture bound at the moment. Picking needs exact texels: blending ids 4 and 6 would
// give 5, another cell, and wrapping would bring in ids from the far edge. Terrain textures repeat
// instead, so the mosaic tiles across the land.
void SetTextureParameters(QOpenGLFunctions_3_3_Core* gl, bool pick) {
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, pick ? GL_NEAREST : GL_LINEAR);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, pick ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, pick ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  // Only level 0 is uploaded, so the range of levels is held to it.
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

}  // namespace

// Called by Begin with the context current and Gl set. After a failure Ready stays false, and the
// next Begin starts over.
bool TGL3DDevice::EnsureResources() {
  TNames& n = *n_;
  if (n.Ready) return true;
  QOpenGLFunctions_3_3_Core* gl = n.Gl;
  n.TerrainProgram = CompileProgram(gl, kTerrainVertexShader, kTerrainFragmentShader);
  n.PickProgram = CompileProgram(gl, kTerrainVertexShader, kPickFragmentShader);
  if (!n.TerrainProgram || !n.PickProgram) {
    FreeNames();
    return false;
  }
  n.TerrainView = gl->glGetUniformLocation(n.TerrainProgram, "View");
  n.TerrainProjection = gl->glGetUniformLocation(n.TerrainProgram, "Projection");
  n.PickView = gl->glGetUniformLocation(n.PickProgram, "View");
  n.PickProjection = gl->glGetUniformLocation(n.PickProgram, "Projection");
  // Both passes sample texture unit 0.
  for (const GLuint program : {n.TerrainProgram, n.PickProgram}) {
    gl->glUseProgram(program);
    gl->glUniform1i(gl->glGetUniformLocation(program, "Texture"), 0);
  }
  gl->glUseProgram(0);
  gl->glGenVertexArrays(1, &n.Vao);
  gl->glGenBuffers(1, &n.Vbo);
  // The vertex array remembers the attribute layout and the buffer each attribute reads from, so
  // DrawFrame binds nothing but Vao. New vertices go into the same buffer and need no new setup.
  gl->glBindVertexArray(n.Vao);
  gl->glBindBuffer(GL_ARRAY_BUFFER, n.Vbo);
  const GLsizei stride = sizeof(TTerrainVertex);
  gl->glEnableVertexAttribArray(0);
  gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(TTerrainVertex, X)));
  gl->glEnableVertexAttribArray(1);
  gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(TTerrainVertex, NX)));
  gl->glEnableVertexAttribArray(2);
  gl->glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(TTerrainVertex, U)));
  gl->glBindVertexArray(0);
  gl->glGenTextures(2, n.Textures);
  gl->glGenTextures(1, &n.Grey);
  gl->glGenTextures(1, &n.Pick);
  // Without a terrain texture the relief shows its light on grey 128.
  const uint8_t grey[4] = {128, 128, 128, 255};
  gl->glBindTexture(GL_TEXTURE_2D, n.Grey);
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey);
  SetTextureParameters(gl, false);
  // Set before the uploads, whose failure does not count as failure here: without vertices nothing
  // is drawn, and without a texture the land is grey.
  n.Ready = true;
  // Whatever the device was given goes into the new names.
  UploadVertexData();
  // An image with Side 0 was never given or has been released.
  for (int slot = 0; slot < 2; ++slot)
    n.HasTexture[slot] = textures_[slot].Side > 0 && UploadTextureData(n.Textures[slot], textures_[slot], false);
  n.HasPick = pick_.Side > 0 && UploadTextureData(n.Pick, pick_, true);
  return true;
}

// The context must be current if Gl is set. Copies in vertices_, textures_ and pick_ are not
// touched.
void TGL3DDevice::FreeNames() {
  TNames& n = *n_;
  QOpenGLFunctions_3_3_Core* gl = n.Gl;
  if (gl) {
    if (n.TerrainProgram) gl->glDeleteProgram(n.TerrainProgram);
    if (n.PickProgram) gl->glDeleteProgram(n.PickProgram);
    if (n.Vao) gl->glDeleteVertexArrays(1, &n.Vao);
    if (n.Vbo) gl->glDeleteBuffers(1, &n.Vbo);
    // Deleting name 0 does nothing in OpenGL, so textures and renderbuffers go without a test.
    gl->glDeleteTextures(2, n.Textures);
    if (n.Grey) gl->glDeleteTextures(1, &n.Grey);
    if (n.Pick) gl->glDeleteTextures(1, &n.Pick);
    if (n.FrameFbo) gl->glDeleteFramebuffers(1, &n.FrameFbo);
    if (n.PickFbo) gl->glDeleteFramebuffers(1, &n.PickFbo);
    const GLuint rbs[4] = {n.FrameColour, n.FrameDepth, n.PickColour, n.PickDepth};
    gl->glDeleteRenderbuffers(4, rbs);
  }
  // These outlive the reset: the context may still be alive for another try, and the connections
  // must remain cuttable. Everything else, Ready and the framebuffer size included, returns to its
  // default.
  QOpenGLFunctions_3_3_Core* keep = n.Gl;
  QOpenGLContext* context = n.Context;
  QMetaObject::Connection lost = n.Lost, gone = n.Gone;
  n = TNames{};
  n.Gl = keep;
  n.Context = context;
  n.Lost = lost;
  n.Gone = gone;
}

// Copies vertices_ into the buffer; an empty vector empties it and succeeds. Needs a current
// context but does not call Begin, which is why EnsureResources can use it.
bool TGL3DDevice::UploadVertexData() {
  TNames& n = *n_;
  QOpenGLFunctions_3_3_Core* gl = n.Gl;
  DrainErrors(gl);
  gl->glBindBuffer(GL_ARRAY_BUFFER, n.Vbo);
  gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(TTerrainVertex)),
                   vertices_.empty() ? nullptr : vertices_.data(), GL_STATIC_DRAW);
  const bool oom = OutOfMemory(gl);
  // After running out of memory the buffer's content is undefined, so it is cut to nothing and
  // VertexCount becomes 0. Drawing then skips it.
  if (oom) gl->glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
  gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
  n.VertexCount = oom ? 0 : static_cast<GLsizei>(vertices_.size());
  return !oom;
}

// Fails on lack of memory alone; other errors are read away by OutOfMemory.
bool TGL3DDevice::UploadTextureData(unsigned name, const TTexture3DImage& image, bool pick) {
  QOpenGLFunctions_3_3_Core* gl = n_->Gl;
  DrainErrors(gl);
  gl->glBindTexture(GL_TEXTURE_2D, name);
  gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row y = 0 first: texture coordinate v = 0 is row 0.
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Side, image.Side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   image.Rgba.data());
  SetTextureParameters(gl, pick);
  gl->glBindTexture(GL_TEXTURE_2D, 0);
  return !OutOfMemory(gl);
}

// Stored without touching the context; the matrices take effect at the next DrawFrame.
void TGL3DDevice::SetProjection(const TMatrix4& projection) { projection_ = projection; }
void TGL3DDevice::SetView(const TMatrix4& view) { view_matrix_ = view; }

bool TGL3DDevice::UploadVertices(std::vector<TTerrainVertex>&& vertices) {
  // Stored before Begin, because Begin may have to build the resources of a new context and fills
  // them from this copy.
  vertices_ = std::move(vertices);
  bool ok = false;
  if (Begin()) {
    ok = UploadVertexData();
    End();
  }
  // A refused upload also drops the copy, so HasVertices and the buffer agree.
  if (!ok) {
    vertices_.clear();
    vertices_.shrink_to_fit();
  }
  return ok;
}

void TGL3DDevice::ReleaseVertices() {
  vertices_.clear();
  vertices_.shrink_to_fit();
  // Without Ready there is no filled buffer to empty, and Begin would build all resources just for
  // that.
  if (n_->Ready && Begin()) {
    UploadVertexData();
    End();
  }
}

// Answers from the copy, so it needs no context and holds while the context is being replaced.
bool TGL3DDevice::HasVertices() const { return !vertices_.empty(); }

bool TGL3DDevice::UploadTexture(int32_t slot, TTexture3DImage&& image) {
  // Side 64, for instance, needs exactly 16384 bytes; a shorter array would let GL read past its
  // end. A misshapen image is refused before the old one is touched.
  if (slot < 0 || slot > 1 || image.Side <= 0 ||
      image.Rgba.size() != static_cast<size_t>(image.Side) * image.Side * 4)
    return false;
  textures_[slot] = std::move(image);
  bool ok = false;
  if (Begin()) {
    ok = UploadTextureData(n_->Textures[slot], textures_[slot], false);
    End();
  }
  // Set after Begin, which may have set the flag itself while building. If the upload fails, the
  // slot falls back to grey.
  n_->HasTexture[slot] = ok;
  if (!ok) textures_[slot] = TTexture3DImage{};
  return ok;
}

// Needs no context: clearing the flags is enough to make drawing use grey. The texture names are
// kept for the next upload.
int32_t TGL3DDevice::ReleaseTextures() {
  int32_t filled = 0;
  for (int slot = 0; slot < 2; ++slot) {
    if (textures_[slot].Side > 0) ++filled;
    textures_[slot] = TTexture3DImage{};
    n_->HasTexture[slot] = false;
  }
  return filled;
}

bool TGL3DDevice::UploadPickTexture(TTexture3DImage&& image) {
  if (image.Side <= 0 || image.Rgba.size() != static_cast<size_t>(image.Side) * image.Side * 4) return false;
  pick_ = std::move(image);
  bool ok = false;
  if (Begin()) {
    ok = UploadTextureData(n_->Pick, pick_, true);
    End();
  }
  // Without a picking texture DrawFrame leaves the picking image at 0, so that each pick finds
  // nothing.
  n_->HasPick = ok;
  if (!ok) pick_ = TTexture3DImage{};
  return ok;
}

// Keeps the two framebuffers at the widget's size. Names are made once and later just get new
// storage. It may leave another framebuffer bound, so the caller binds its own afterwards.
bool TGL3DDevice::EnsureFramebuffers(int width, int height) {
  TNames& n = *n_;
  QOpenGLFunctions_3_3_Core* gl = n.Gl;
  // A collapsed widget has size 0, but the attachments need at least one pixel to be complete.
  width = std::max(1, width);
  height = std::max(1, height);
  if (n.FrameFbo && n.FboWidth == width && n.FboHeight == height) return true;
  auto make = [&](GLuint& fbo, GLuint& colour, GLuint& depth, GLenum colourFormat) {
    if (!fbo) gl->glGenFramebuffers(1, &fbo);
    if (!colour) gl->glGenRenderbuffers(1, &colour);
    if (!depth) gl->glGenRenderbuffers(1, &depth);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, colour);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, colourFormat, width, height);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, depth);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  // The frame has no alpha, like the display it stands for.
  const bool ok = make(n.FrameFbo, n.FrameColour, n.FrameDepth, GL_RGB8) &&
                  make(n.PickFbo, n.PickColour, n.PickDepth, GL_RGBA8);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // The size asked for is at least 1, so a stored 0 never matches and the next call builds again.
  n.FboWidth = ok ? width : 0;
  n.FboHeight = ok ? height : 0;
  return ok;
}

// Renders both images from the stored matrices and vertices, then asks for a repaint. If the
// context or the framebuffers cannot be had, the earlier image stays on view.
void TGL3DDevice::DrawFrame(const TFrame3D& frame) {
  if (!Begin()) return;
  TNames& n = *n_;
  QOpenGLFunctions_3_3_Core* gl = n.Gl;
  const QSize pixels = PixelSize(*view_);
  if (!EnsureFramebuffers(pixels.width(), pixels.height())) {
    End();
    return;
  }
  auto setMatrices = [&](GLint viewLoc, GLint projLoc) {
    gl->glUniformMatrix4fv(viewLoc, 1, GL_FALSE, &view_matrix_.M[0][0]);
    gl->glUniformMatrix4fv(projLoc, 1, GL_FALSE, &projection_.M[0][0]);
  };
  auto bindTexture = [&](GLuint name, bool has) {
    gl->glActiveTexture(GL_TEXTURE0);
    // Grey stands in for a texture that was refused or released.
    gl->glBindTexture(GL_TEXTURE_2D, has ? name : n.Grey);
  };
  const GLsizei count = n.VertexCount;

  gl->glBindFramebuffer(GL_FRAMEBUFFER, n.FrameFbo);
  gl->glViewport(0, 0, n.FboWidth, n.FboHeight);
  gl->glClearColor(0.0f, 0.0f, kClearBlue3D / 255.0f, 0.0f);
  gl->glClearDepth(1.0);
  // Clearing depth obeys the depth mask, so writing is switched on first.
  gl->glDepthMask(GL_TRUE);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Set anew for each frame, since the picking pass below changes culling and polygon mode.
  gl->glDisable(GL_BLEND);
  gl->glEnable(GL_CULL_FACE);
  gl->glFrontFace(GL_CW);
  gl->glCullFace(GL_BACK);
  gl->glEnable(GL_DEPTH_TEST);
  gl->glDepthFunc(GL_LEQUAL);
  // An unknown fill mode is drawn solid.
  gl->glPolygonMode(GL_FRONT_AND_BACK, frame.FillMode == kFillWireframe ? GL_LINE
                                       : frame.FillMode == kFillPoint   ? GL_POINT
                                                                        : GL_FILL);
  gl->glUseProgram(n.TerrainProgram);
  setMatrices(n.TerrainView, n.TerrainProjection);
  gl->glBindVertexArray(n.Vao);
  // A buffer that ends before kFirstMeshVertex draws nothing, in this pass or in the picking pass.
  if (count >= kFirstMeshVertex) {
    if (frame.WaterPlane && frame.FillMode == kFillSolid) {
      bindTexture(n.Textures[kWaterTextureSlot], n.HasTexture[kWaterTextureSlot]);
      gl->glDrawArrays(GL_TRIANGLE_STRIP, kWaterPlaneVertex, 4);
    }
    bindTexture(n.Textures[kLandTextureSlot], n.HasTexture[kLandTextureSlot]);
    for (const TDrawRange& r : frame.Ranges) {
      // A strip of P triangles uses P + 2 vertices: 10 triangles from vertex 8 use 8 to 19 and
      // need a count of 20. Ranges past the end are skipped, and the 64-bit sum cannot overflow.
      if (r.PrimitiveCount <= 0 || r.FirstVertex < 0) continue;
      if (int64_t{r.FirstVertex} + r.PrimitiveCount + 2 > count) continue;
      gl->glDrawArrays(GL_TRIANGLE_STRIP, r.FirstVertex, r.PrimitiveCount + 2);
    }
  }

  // The picking image: always solid, both faces, the ids unchanged.
  gl->glBindFramebuffer(GL_FRAMEBUFFER, n.PickFbo);
  gl->glViewport(0, 0, n.FboWidth, n.FboHeight);
  // Pixels the plane does not cover keep id 0, below the first valid id of 2.
  gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  gl->glDisable(GL_CULL_FACE);
  if (count >= kFirstMeshVertex && n.HasPick) {
    gl->glUseProgram(n.PickProgram);
    setMatrices(n.PickView, n.PickProjection);
    bindTexture(n.Pick, true);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, kPickPlaneVertex, 4);
  }
  gl->glBindVertexArray(0);
  gl->glUseProgram(0);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl->glFinish();
  rendered_ = true;
  End();
  // The widget is not painted here; Qt calls Paint later, which copies the finished frame.
  view_->update();
}

// Neither way out calls End, because QOpenGLWidget goes on using its context after paintGL.
// Nothing of the scene is drawn here, so a repaint costs one copy.
void TGL3DDevice::Paint() {
  // Called by the view with its context current.
  if (!Begin()) return;
  TNames& n = *n_;
  QOpenGLFunctions_3_3_Core* gl = n.Gl;
  const QSize pixels = PixelSize(*view_);
  // QOpenGLWidget draws into a framebuffer of its own, not into framebuffer 0.
  gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, view_->defaultFramebufferObject());
  // Before the first frame, or after a lost context, the widget shows the plain background.
  if (!rendered_ || !n.FrameFbo) {
    gl->glClearColor(0.0f, 0.0f, kClearBlue3D / 255.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, n.FrameFbo);
  // If the widget was resized since the last DrawFrame, the old frame is stretched to fit until a
  // new one is drawn.
  gl->glBlitFramebuffer(0, 0, n.FboWidth, n.FboHeight, 0, 0, pixels.width(), pixels.height(), GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
  gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, view_->defaultFramebufferObject());
}

// Takes a widget position counted from the top left and returns the id drawn there by the last
// DrawFrame. It is 0 when there is no frame or the position lies outside it.
uint32_t TGL3DDevice::ReadPickId(int32_t x, int32_t y) {
  if (!rendered_ || !view_ || x < 0 || y < 0) return 0;
  if (!Begin()) return 0;
  TNames& n = *n_;
  const qreal dpr = view_->devicePixelRatioF();
  // From widget units to device pixels: x = 3 at a ratio of 1.5 is 4.5 and gives pixel 4.
  const int px = static_cast<int>(std::floor(x * dpr)), py = static_cast<int>(std::floor(y * dpr));
  uint32_t id = 0;
  if (n.PickFbo && px < n.FboWidth && py < n.FboHeight) {
    uint8_t rgba[4] = {0, 0, 0, 0};
    n.Gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, n.PickFbo);
    n.Gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom: in a framebuffer 100 high, py = 0 reads row 99.
    n.Gl->glReadPixels(px, n.FboHeight - 1 - py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    n.Gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Puts the bytes together in the order BuildPickTexture split them: red 5, green 1, blue 0
    // give 5 + 256 = 261.
    id = uint32_t{rgba[0]} | uint32_t{rgba[1]} << 8 | uint32_t{rgba[2]} << 16;
  }
  End();
  return id;
}

// Returns a null image while nothing has been rendered, so the framebuffer named by the caller
// exists whenever it is read.
QImage TGL3DDevice::ReadImage(unsigned framebuffer) {
  if (!rendered_ || !Begin()) return QImage();
  TNames& n = *n_;
  QImage image(n.FboWidth, n.FboHeight, QImage::Format_RGBA8888);
  n.Gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // QImage starts its rows on multiples of 4 bytes, and pixels of 4 bytes fill them without gaps,
  // so GL can write straight into the image.
  n.Gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  n.Gl->glReadPixels(0, 0, n.FboWidth, n.FboHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  n.Gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  End();
  // Rows arrive bottom first and are flipped to QImage's top-first order.
  return image.mirrored();
}

// The frame's storage has no alpha, so its pixels come back opaque.
QImage TGL3DDevice::FrameImage() { return ReadImage(n_->FrameFbo); }
QImage TGL3DDevice::PickImage() { return ReadImage(n_->PickFbo); }
