// The exercise mode (exercise.js), for a link that asks for it (?exercise=).
import "./exercise.js";
