// The "I measured..." form (measured.js), with the form's first touch.
import "./measured.js";
