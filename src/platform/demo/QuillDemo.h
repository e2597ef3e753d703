#pragma once

namespace Tavrel::Platform {

class Object;
class Scene;

// A page of labels driven by the text library's QuillFont with the app's fonts: joined Persian
// (zero width non-joiner, lam-alef, Persian digits), mixed Persian and English lines, a wrapped
// Persian paragraph, tagged Persian, Japanese and emoji through the fallbacks.
class QuillDemo {
public:
    // Builds the page under a new canvas and returns its column ("Canvas/Column"); with report,
    // the text library's diagnostics report is drawn over it half a second in.
    static Object* Build(Platform::Scene& scene, bool report = false);
};

}  // namespace Tavrel::Platform
