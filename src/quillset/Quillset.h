#pragma once

// Right-to-left text layout: bidirectional order, Arabic-script joining and shaping, rich-text tags.
namespace Quillset {}
