namespace avicle {}
